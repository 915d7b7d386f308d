// Lists of descriptors: the controllers of the host, and the devices behind one controller.
#pragma once

#include <cstdint>
#include <memory>

#include "syscore/descriptor.h"
#include "syscore/export.h"

struct DeviceListNode {
    DeviceDescriptor* descriptor;
    DeviceListNode* next;
};

/// Owns its nodes and their descriptors.
struct DeviceDescriptorList {
    DeviceListNode* first;
    DeviceListNode* last;
};

struct DeviceListIterator {
    const DeviceDescriptorList* list;
    DeviceListNode* current;
};

/// One extent of a storage volume. An ESXi host reports none.
struct SC_STORAGE_EXTENT {
    std::uint64_t host_fields[7];
    void* buffer;  ///< Owned.
};

SC_BEGIN_INTERFACE

// The caller destroys every list that is created here. A list is null only when there is no memory for it.

/// Empty when no controller is found.
DeviceDescriptorList* SC_CreateControllerDescriptorList();
/// Always empty on an ESXi host.
DeviceDescriptorList* SC_CreateHostBusAdapterDescriptorList();
/// Accepts null.
void SC_DestroyDeviceDescriptorList(DeviceDescriptorList* list);
/// The list takes the descriptor. When there is no memory for the node, the descriptor is freed.
void _SC_AddDescriptorToList(DeviceDescriptorList* list, DeviceDescriptor* descriptor);

/// Stands on the first node. Null for a null list or when out of memory.
DeviceListIterator* SC_CreateDeviceListIterator(const DeviceDescriptorList* list);
void SC_DestroyDeviceListIterator(DeviceListIterator* iterator);
/// A null iterator is at the end too.
bool SC_IsDeviceListIteratorEnd(const DeviceListIterator* iterator);
void SC_MoveDeviceListIteratorNext(DeviceListIterator* iterator);
/// The list keeps the descriptor.
DeviceDescriptor* SC_GetDeviceListItemAt(const DeviceListIterator* iterator);

// Each of these lists costs one report, and is empty when the report fails. Those that take numbers hold one descriptor
// a number, in their order, also for a number that the controller does not report.
DeviceDescriptorList* SC_CreateAllLogicalDeviceDescriptorList(const DeviceDescriptor* controller);
DeviceDescriptorList* SC_CreateLogicalDeviceDescriptorList(const DeviceDescriptor* controller,
                                                           const std::uint16_t* numbers, std::uint16_t count);
DeviceDescriptorList* SC_CreateAllPhysicalDeviceDescriptorList(const DeviceDescriptor* controller);
DeviceDescriptorList* SC_CreatePhysicalDriveDescriptorList(const DeviceDescriptor* controller,
                                                           const std::uint16_t* numbers, std::uint16_t count);
DeviceDescriptorList* SC_CreateSEPDescriptorList(const DeviceDescriptor* controller, const std::uint16_t* numbers,
                                                 std::uint16_t count);
/// Derives the address from the number, without asking the controller. Null when out of memory.
DeviceDescriptor* SC_CreateSingleLogicalDeviceDescriptor(const DeviceDescriptor* controller, std::uint16_t number);

// The extended REPORT LOGICAL LUNS and REPORT PHYSICAL LUNS: an 8-byte header that starts with the big-endian length of
// the list in bytes, then 24-byte entries. The buffer always holds that length. Null on failure; free with _SA_free.
std::uint8_t* CISS_Report_LogicalEx(const DeviceDescriptor* descriptor);
std::uint8_t* CISS_Report_PhysicalEx(const DeviceDescriptor* descriptor);

// An ESXi host tells nothing about its storage volumes: these three give null and 0.
DeviceDescriptorList* SC_CreateStorageVolumeDeviceDescriptorList();
std::uint32_t SC_GetStorageVolumeInformation();
std::uint32_t SC_CreateStorageExtentArray(const DeviceDescriptor* volume, SC_STORAGE_EXTENT*** extents);
/// Frees a null-terminated array with its extents, and stores null.
void SC_DestroyStorageExtentArray(SC_STORAGE_EXTENT*** extents);

SC_END_INTERFACE

namespace syscore {

/// Owns a descriptor list and walks it in a range-for. A null list is false and has no elements.
class OwnedDescriptorList {
public:
    struct Iterator {
        const DeviceListNode* node;

        DeviceDescriptor* operator*() const { return node->descriptor; }
        void operator++() { node = node->next; }
        bool operator==(const Iterator&) const = default;
    };

    explicit OwnedDescriptorList(DeviceDescriptorList* list = nullptr) : list_(list) {}

    explicit operator bool() const { return list_ != nullptr; }
    bool empty() const { return begin() == end(); }
    Iterator begin() const { return {list_ ? list_->first : nullptr}; }
    Iterator end() const { return {}; }
    DeviceDescriptorList* get() const { return list_.get(); }
    DeviceDescriptorList* release() { return list_.release(); }

private:
    struct Destroy {
        void operator()(DeviceDescriptorList* list) const { SC_DestroyDeviceDescriptorList(list); }
    };
    std::unique_ptr<DeviceDescriptorList, Destroy> list_;
};

}  // namespace syscore
