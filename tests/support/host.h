// A host for tests. It reaches the plug-in only through createIf, releaseIf and Execute.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "kestplugin/plugin_api.h"
#include "pi/adapter_id.h"
#include "pi/object.h"
#include "support/simulated_machine.h"

namespace support {

using ObjectID = std::uint64_t;

inline constexpr ObjectID kPluginObject = 0x013B000000000000;

inline const PI::CProperty* FindProperty(const std::vector<PI::CProperty>& properties, PI::_PROPERTY_ID id)
{
    for (const PI::CProperty& property : properties) {
        if (property.m_ID == id) return &property;
    }
    return nullptr;
}

// The value of a property that the object must have.
inline const auto& ValueOf(const PI::CObject& object, PI::_PROPERTY_ID id)
{
    const PI::CProperty* property = FindProperty(object.m_Properties, id);
    if (!property) throw std::out_of_range("the object has no " + PI::PropertyIDToString(id));
    return property->m_ValueData;
}
inline std::string TextOf(const PI::CObject& object, PI::_PROPERTY_ID id)
{
    return ValueOf(object, id).m_String.m_Value;
}
inline std::uint64_t NumberOf(const PI::CObject& object, PI::_PROPERTY_ID id)
{
    return ValueOf(object, id).m_Long.m_Value;
}
inline std::int32_t ChoiceOf(const PI::CObject& object, PI::_PROPERTY_ID id)
{
    return ValueOf(object, id).m_Choice.m_Value;
}

inline PI::COperation Operation(PI::_OPERATION_ID id) { return PI::COperation({.m_OperationID = id}); }

/// A settable property with the value that PI::CProperty::SetValue makes of the arguments.
template <class... Value>
PI::CProperty Property(PI::_PROPERTY_ID id, const Value&... value)
{
    PI::CProperty property(id, true);
    property.SetValue(value...);
    return property;
}
inline PI::CProperty Choice(PI::_PROPERTY_ID id, std::int32_t value) { return Property(id, value, std::vector{value}); }

class Host {
public:
    Host() { Reload(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host() { releaseIf(&plugin_); }

    /// Releases the plug-in object, if there is one, and creates another.
    void Reload()
    {
        releaseIf(&plugin_);
        if (createIf(&plugin_) != PI::ERR_SUCCESS) throw std::runtime_error("createIf failed");
        plugin_->m_ChangeNotification = [this](IPLUGINAPI*) {
            const std::lock_guard lock(mutex_);
            worker_ = std::this_thread::get_id();
            ++notifications_;
            notified_.notify_all();
        };
    }

    IPLUGINAPI& Plugin() { return *plugin_; }

    PI::_ERROR_CODE Send(PI::_COMMAND command, ObjectID id = 0, void* data = nullptr)
    {
        std::string unused;
        return plugin_->Execute(command, id, data, unused);
    }

    /// INITIALIZE, which fills `adapters`. The worker does not run yet.
    PI::_ERROR_CODE Initialize()
    {
        adapters.clear();
        return Send(PI::INITIALIZE, 0, &adapters);
    }

    /// INITIALIZE and SET_ADAPTER_IDS.
    void Start()
    {
        ASSERT_EQ(Initialize(), PI::ERR_SUCCESS);
        ASSERT_EQ(Send(PI::SET_ADAPTER_IDS, 0, &adapters), PI::ERR_SUCCESS);
    }

    std::vector<PI::CObject> Topology()
    {
        std::vector<PI::CObject> objects;
        EXPECT_EQ(Send(PI::GET_TOPOLOGY, 0, &objects), PI::ERR_SUCCESS);
        return objects;
    }

    /// The objects of one type: all of them, or those that belong to the adapter at this position in `adapters`.
    std::vector<PI::CObject> Objects(PI::_OBJECT_TYPE type, std::optional<std::size_t> adapter = {})
    {
        std::vector<PI::CObject> all = Topology();
        std::vector<ObjectID> below;
        if (adapter) below.push_back(all.at(1 + *adapter).m_ID);
        std::vector<PI::CObject> found;
        for (PI::CObject& object : all) {  // Parents come before their children.
            if (adapter && std::ranges::count(below, object.m_ID) == 0) continue;
            below.insert(below.end(), object.m_ChildIDs.begin(), object.m_ChildIDs.end());
            if (object.m_ObjectType == type) found.push_back(std::move(object));
        }
        return found;
    }

    PI::CObject Adapter(std::size_t adapter = 0) { return Objects(PI::OBJ_SAS_ADAPTER).at(adapter); }
    PI::CObject Drive(std::uint64_t number, std::size_t adapter = 0)
    {
        return Numbered(PI::OBJ_PHYSICAL_DRIVE, PI::PROP_DEVICE_NUMBER, number, adapter);
    }
    PI::CObject LogicalDrive(std::uint64_t number, std::size_t adapter = 0)
    {
        return Numbered(PI::OBJ_LOGICAL_DRIVE, PI::PROP_LOGICAL_DRIVE_NUMBER, number, adapter);
    }
    PI::CObject Array(std::uint64_t number, std::size_t adapter = 0)
    {
        return Numbered(PI::OBJ_ARRAY, PI::PROP_ARRAY_NUMBER, number, adapter);
    }

    PI::_ERROR_CODE Set(ObjectID id, PI::CProperty property) { return Send(PI::SET_PROPERTY, id, &property); }
    PI::_ERROR_CODE Check(ObjectID id, PI::COperation operation) { return Send(PI::CHECK_OPERATION, id, &operation); }
    PI::_ERROR_CODE Execute(ObjectID id, PI::COperation operation)
    {
        return Send(PI::EXECUTE_OPERATION, id, &operation);
    }

    std::string Json()
    {
        std::string text;
        EXPECT_EQ(plugin_->Execute(PI::GET_JSON, 0, nullptr, text), PI::ERR_SUCCESS);
        return text;
    }

    std::vector<PI::CEvent> TakeEvents()
    {
        PI::COperation collect = Operation(PI::OP_GET_EVENTS);
        EXPECT_EQ(Send(PI::EXECUTE_PLUGIN_OPERATION, 0, &collect), PI::ERR_SUCCESS);
        return collect.m_Events;
    }

    /// Asks for a pass of the worker.
    void Wake() { EXPECT_EQ(Set(kPluginObject, Property(PI::PROP_POLL_INTERVAL, 30, 2, 255, 1U)), PI::ERR_SUCCESS); }

    unsigned Notifications()
    {
        const std::lock_guard lock(mutex_);
        return notifications_;
    }

    /// Waits until the plug-in has called back more than `seen` times.
    void AwaitNotification(unsigned seen) { EXPECT_TRUE(NotifiesWithin(seen, std::chrono::minutes(1))); }

    /// Whether the plug-in calls back more than `seen` times in all before the time is up.
    bool NotifiesWithin(unsigned seen, std::chrono::milliseconds time)
    {
        std::unique_lock lock(mutex_);
        return notified_.wait_for(lock, time, [&] { return notifications_ > seen; });
    }

    /// The thread that called back last: the worker's.
    std::thread::id Worker()
    {
        const std::lock_guard lock(mutex_);
        return worker_;
    }

    /// Returns once a pass has begun and ended since the call, though passes fail. A pass that fails calls nobody back,
    /// and a wake-up that comes before the worker waits again is one with the wake-up before it.
    void Settle()
    {
        for (int round = 0; round < 2; ++round) {
            const unsigned seen = Notifications();
            for (int wake = 0; wake < 100; ++wake) {
                Wake();
                if (NotifiesWithin(seen, std::chrono::milliseconds(100))) break;
            }
        }
    }

    /// Returns once a whole pass has run. It takes two callbacks, since the first may end a pass that began earlier.
    void Pass()
    {
        for (int i = 0; i < 2; ++i) {
            const unsigned seen = Notifications();
            Wake();
            AwaitNotification(seen);
        }
    }

    std::vector<PI::CAdapterID> adapters;

private:
    PI::CObject Numbered(PI::_OBJECT_TYPE type, PI::_PROPERTY_ID key, std::uint64_t number, std::size_t adapter)
    {
        for (PI::CObject& object : Objects(type, adapter)) {
            if (NumberOf(object, key) == number) return std::move(object);
        }
        throw std::out_of_range("no object has " + PI::PropertyIDToString(key) + " " + std::to_string(number));
    }

    std::mutex mutex_;
    std::condition_variable notified_;
    unsigned notifications_ = 0;
    std::thread::id worker_;
    IPLUGINAPI* plugin_ = nullptr;
};

/// A plug-in object over a simulated machine. Install another machine before `host.Start()`.
class PluginTest : public SimulatedMachineTest {
protected:
    Host host;
};

}  // namespace support
