#pragma once

#include <cstdint>

namespace PI {

/// What the host asks of a plug-in through IPLUGINAPI::Execute, and what the call's data pointer then points to.
/// Only GET_PROPERTIES to EXECUTE_OPERATION use the object identifier. Any other number is an invalid command.
enum _COMMAND : std::uint32_t {
    INITIALIZE = 1,                ///< std::vector<CAdapterID>, filled with the adapters found
    SET_ADAPTER_IDS = 2,           ///< const std::vector<CAdapterID>, with the unique ids that the host assigned
    DEINITIALIZE = 3,              ///< nothing
    GET_TOPOLOGY = 4,              ///< std::vector<CObject>, filled
    GET_PROPERTIES = 5,            ///< std::vector<CProperty>, filled
    GET_PROPERTY = 6,              ///< CProperty: goes in with the wanted id and comes back whole
    SET_PROPERTY = 7,              ///< CProperty, with the new value
    GET_OPERATIONS = 8,            ///< std::vector<COperation>, filled
    CHECK_OPERATION = 9,           ///< COperation
    EXECUTE_OPERATION = 10,        ///< COperation, which also receives the results
    GET_JSON = 13,                 ///< nothing; the call's text receives the document
    EXECUTE_PLUGIN_OPERATION = 14  ///< COperation, addressed to the plug-in itself
};

}  // namespace PI
