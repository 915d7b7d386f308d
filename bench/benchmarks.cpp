#include "benchmarks.h"

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include "meter.h"
#include "sim/incidents.h"
#include "support/host.h"

namespace bench {
namespace {

using benchmark::State;
using support::Host;

/// One controller with 24 drives, and 4 logical drives on two arrays like those of the largest machine.
sim::Machine SmallMachine()
{
    constexpr std::uint64_t kBlocks = 2'097'120'000;
    sim::Controller controller = sim::ModernController();
    for (int i = 0; i < 2; ++i) {
        const sim::Numbers array = sim::AddDrives(controller, 11);
        sim::AddLogicalDrive(controller, sim::Raid::k5, array, kBlocks);
        sim::AddLogicalDrive(controller, sim::Raid::k6, array, kBlocks);
    }
    sim::AddDrives(controller, 2);
    return {{controller}};
}

sim::Machine LargestMachine() { return sim::LargestMachine(); }

/// A request that fails would be timed as a fast one.
void Require(PI::_ERROR_CODE result)
{
    if (result != PI::ERR_SUCCESS) throw std::runtime_error("a request failed with " + std::to_string(result));
}

std::size_t ObjectCount(Host& host) { return host.Topology().size(); }

/// Lets a controller log an event, and waits for the pass that finds it and rescans that controller.
void RescanController(Host& host, std::size_t position)
{
    sim::Remote(position).Do(sim::LogStateChange, 0);
    const unsigned seen = host.Notifications();
    host.Wake();
    host.AwaitNotification(seen);
    if (host.TakeEvents().empty()) throw std::runtime_error("the pass found no event");
}

void Initialize(State& state, Host& host)
{
    Meter meter(state, ObjectCount(host));
    for ([[maybe_unused]] auto iteration : state) {
        Require(host.Send(PI::DEINITIALIZE));
        meter.Measure([&] { Require(host.Initialize()); });
    }
}

/// One controller at a time, so that its objects alone bear all that a pass spends on the rest of the machine.
void Rescan(State& state, Host& host)
{
    Require(host.Send(PI::SET_ADAPTER_IDS, 0, &host.adapters));
    Meter meter(state, ObjectCount(host) / host.adapters.size());
    std::size_t turn = 0;
    for ([[maybe_unused]] auto iteration : state) {
        meter.Measure([&] { RescanController(host, turn++ % host.adapters.size()); });
    }
}

void GetTopology(State& state, Host& host)
{
    Meter meter(state, ObjectCount(host));
    for ([[maybe_unused]] auto iteration : state) {
        std::vector<PI::CObject> objects;
        meter.Measure([&] { Require(host.Send(PI::GET_TOPOLOGY, 0, &objects)); });
    }
}

void GetJson(State& state, Host& host)
{
    Meter meter(state, ObjectCount(host));
    for ([[maybe_unused]] auto iteration : state) {
        std::string text;
        meter.Measure([&] { Require(host.Plugin().Execute(PI::GET_JSON, 0, nullptr, text)); });
    }
}

/// The yardstick for GET_JSON: RapidJSON writes the same document from a finished tree.
void RapidJson(State& state, Host& host)
{
    rapidjson::Document document;
    document.Parse(host.Json());
    Meter meter(state, ObjectCount(host));
    for ([[maybe_unused]] auto iteration : state) {
        rapidjson::StringBuffer text;
        rapidjson::Writer writer(text);
        meter.Measure([&] { document.Accept(writer); });
        benchmark::DoNotOptimize(text.GetString());
    }
}

/// The status of each drive in turn. An iteration is many requests, because one takes less than reading the clock.
void GetProperty(State& state, Host& host)
{
    constexpr std::size_t kRequests = 10'000;
    std::vector<support::ObjectID> drives;
    for (const PI::CObject& object : host.Topology()) {
        if (object.m_ObjectType == PI::OBJ_PHYSICAL_DRIVE) drives.push_back(object.m_ID);
    }

    Meter meter(state, kRequests);
    for ([[maybe_unused]] auto iteration : state) {
        meter.Measure([&] {
            for (std::size_t i = 0; i < kRequests; ++i) {
                PI::CProperty status(PI::PROP_STATUS, false);
                Require(host.Send(PI::GET_PROPERTY, drives[i % drives.size()], &status));
            }
        });
    }
}

/// The machine stands before the first reading, and the host keeps nothing: what the heap gains is the plug-in's.
void Memory(State& state)
{
    sim::Install(LargestMachine(), sim::Log::kOff);
    for ([[maybe_unused]] auto iteration : state) {
        const double without_plugin = HeapInUse();
        Host host;
        host.Start();
        state.counters[kAfterInitialize] = HeapInUse() - without_plugin;

        const auto rescan = [&](std::size_t times) {
            for (std::size_t i = 0; i < times; ++i) RescanController(host, i % host.adapters.size());
            return HeapInUse();
        };
        const double after_first_round = rescan(host.adapters.size());
        state.counters[kGrowth] = rescan(kRescansForGrowth) - after_first_round;
    }
}

constexpr std::pair<const char*, void (*)(State&, Host&)> kRequests[] = {
    {"INITIALIZE", Initialize}, {"Rescan", Rescan},       {"GET_TOPOLOGY", GetTopology},
    {"GET_JSON", GetJson},      {"RapidJSON", RapidJson}, {"GET_PROPERTY", GetProperty},
};

constexpr std::pair<const char*, sim::Machine (*)()> kMachines[] = {{"small", SmallMachine},
                                                                    {"largest", LargestMachine}};

}  // namespace

void RegisterBenchmarks()
{
    for (const auto& request : kRequests) {
        for (const auto& machine : kMachines) {
            const auto run = [request, machine](State& state) {
                sim::Install(machine.second(), sim::Log::kOff);
                Host host;
                Require(host.Initialize());
                request.second(state, host);
            };
            const std::string name = std::string(request.first) + "/" + machine.first;
            benchmark::RegisterBenchmark(name.c_str(), run)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("Memory/largest", Memory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
}

}  // namespace bench
