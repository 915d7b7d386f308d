// What a request can change in a controller, as named values that are easy to compare and to print.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sim/machine.h"

namespace support {

/// A value that is zero or empty is left out. So is whatever depends on the time of day.
using Facts = std::map<std::string, std::string>;

/// The first block of a logical drive that is in use.
inline sim::Bytes BootSector()
{
    sim::Bytes sector(512);
    sector[510] = 0x55;
    sector[511] = 0xAA;
    return sector;
}

inline Facts FactsOf(const sim::Controller& controller)
{
    Facts facts;
    std::string owner;
    const auto note = [&]<class Value>(const std::string& name, const Value& value) {
        if (value != Value{}) facts[owner + name] = testing::PrintToString(value);
    };
    const auto note_bytes = [&](const std::string& name, const auto& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != 0) note(name + " byte " + std::to_string(i), int{bytes[i]});
        }
    };

    const sim::Settings& settings = controller.settings;
    note_bytes("parameters", settings.parameters.bytes);
    note_bytes("cache", settings.cache.bytes);
    note_bytes("power mode", settings.power.bytes);
    note("surface scan priority", settings.surface_scan_priority);
    note("parallel surface scans", settings.parallel_surface_scans);
    note("MNP delay", settings.mnp_delay);
    for (std::size_t i = 0; i < controller.connectors.size(); ++i) {
        note("pending mode of connector " + std::to_string(i), controller.connectors[i].pending_mode);
    }
    for (const auto& [number, device] : controller.devices) {
        owner = "drive " + std::to_string(number) + ": ";
        note("failure", device.failure);
        note("invalid metadata", device.invalid_metadata);
        note("LED", device.led_lit);
    }
    for (const auto& [number, volume] : controller.logical_drives) {
        owner = "logical drive " + std::to_string(number) + ": ";
        note("layout", std::tuple(static_cast<int>(volume.raid), int{volume.parity_groups}, volume.drives,
                                  volume.offset, volume.blocks, volume.strip_blocks));
        note("label", volume.label);
        note("spares", volume.spares);
        note("auto-replace", volume.auto_replace_spares);
        note("cached", volume.cached);
        note("I/O bypass", volume.io_bypass);
        note("hidden", volume.hidden);
        note("partitioned", volume.sectors.contains(0) && volume.sectors.at(0) == BootSector());
    }
    return facts;
}

/// One line for each value of `actual` that is neither as in `either` nor as in `other`.
inline std::string Deviations(const Facts& actual, const Facts& either, const Facts& other)
{
    if (actual == either || actual == other) return {};

    Facts all = actual;
    all.insert(either.begin(), either.end());
    all.insert(other.begin(), other.end());
    std::string lines;
    for (const auto& fact : all) {
        const auto in = [&](const Facts& facts) { return facts.contains(fact.first) ? facts.at(fact.first) : "none"; };
        if (in(actual) == in(either) || in(actual) == in(other)) continue;
        lines += fact.first + " is " + in(actual) + ", not " + in(other) + "\n";
    }
    return lines;
}

inline std::string Deviations(const Facts& actual, const Facts& expected)
{
    return Deviations(actual, expected, expected);
}

}  // namespace support
