// The temperature sensors. Nothing here is cached, so nothing takes the lock.
#include "storagecore/controller.h"
#include "storc_cda_main/long_replies.h"
#include "syscore/debug.h"
#include "wire/management.h"

namespace {

using Sensor = wire::SENSOR_INFO;
using Header = wire::SENSE_SENSORS_INFO_FIXED;

/// One fresh reply; false, and without sensors, when it could not be read.
class Sensors {
public:
    explicit Sensors(PCDA cda) : reply_(_SA_GetSenseSensorInfoBuffer(cda, wire::kTemperatureSensors)) {}

    explicit operator bool() const { return static_cast<bool>(reply_); }
    std::uint32_t Count() const { return reply_.view().get(Header::number_of_sensors); }

    /// Blank past the last one.
    Sensor operator[](std::uint32_t index) const
    {
        return index < Count() ? reply_.view().sub(Header::EntryOffset(index)).as<Sensor>() : Sensor{};
    }

    template <class Visit>
    void ForEachValid(const Visit& visit) const
    {
        for (std::uint32_t index = 0; index < Count(); ++index) {
            const Sensor sensor = (*this)[index];
            if (sensor.get(Sensor::kind) != Sensor::kNotValid) visit(sensor);
        }
    }

private:
    Reply reply_;
};

_SA_TEMPERATURE_SENSOR_INFO Decode(const Sensor& sensor)
{
    _SA_TEMPERATURE_SENSOR_INFO info{.reading = sensor.get(Sensor::reading),
                                     .max_reading = sensor.get(Sensor::max_reading),
                                     .location = sensor.get(Sensor::location),
                                     .kind = sensor.get(Sensor::kind)};
    for (std::size_t i = 0; i < info.thresholds.size(); ++i) info.thresholds[i] = sensor.get(Sensor::thresholds, i);
    return info;
}

}  // namespace

std::uint32_t SA_GetControllerTemperatureSensorCount(PCDA cda) { return Sensors(cda).Count(); }

std::uint8_t SA_GetControllerTemperatureSensorLocation(PCDA cda, std::uint32_t index)
{
    return Sensors(cda)[index].get(Sensor::location);
}

std::uint32_t SA_GetControllerTemperatureSensorReading(PCDA cda, std::uint32_t index)
{
    return Sensors(cda)[index].get(Sensor::reading);
}

std::uint32_t SA_GetControllerTemperatureSensorMaxReading(PCDA cda, std::uint32_t index)
{
    return Sensors(cda)[index].get(Sensor::max_reading);
}

std::uint32_t SA_GetControllerTemperatureSensorInfo(PCDA cda, std::uint32_t index, SA_SENSOR_VALUE what)
{
    switch (what) {
        case SA_SENSOR_VALUE::kLocation: return SA_GetControllerTemperatureSensorLocation(cda, index);
        case SA_SENSOR_VALUE::kReading: return SA_GetControllerTemperatureSensorReading(cda, index);
        case SA_SENSOR_VALUE::kMaxReading: return SA_GetControllerTemperatureSensorMaxReading(cda, index);
    }
    return 0;
}

_SA_TEMPERATURE_SENSOR_INFO* SA_GetControllerTemperatureSensorsInfo(PCDA cda, std::uint32_t* count)
{
    if (!count) return nullptr;
    const Sensors sensors(cda);
    if (!SA_ASSERT(sensors, "sense_buffer != ((void *)0)", "Failed to get controller sensor info")) return nullptr;
    SA_ASSERT(sensors.Count() > 0, "sense_buffer->number_of_sensors > 0", "No controller temp sensors found");

    std::uint32_t valid = 0;
    sensors.ForEachValid([&valid](const Sensor&) { ++valid; });
    if (!SA_ASSERT(valid > 0, "valid_sensor_count > 0", "No valid controller temp sensors found")) return nullptr;

    syscore::OwnedArray<_SA_TEMPERATURE_SENSOR_INFO> infos(valid);
    if (!SA_ASSERT(infos, "temperature_sensor_info != ((void *)0)", "Failed to allocate controller temp sensor info")) {
        return nullptr;
    }
    auto* next = infos.begin();
    sensors.ForEachValid([&next](const Sensor& sensor) { *next++ = Decode(sensor); });
    *count = valid;
    return infos.release();
}

void SA_DestroyControllerTemperatureSensorsInfo(_SA_TEMPERATURE_SENSOR_INFO* sensors) { _SA_free(sensors); }
