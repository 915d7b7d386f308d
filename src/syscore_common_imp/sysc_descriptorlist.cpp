// Lists and iterators, and the lists that the host layer fills.
#include <utility>

#include "sysc_host.h"
#include "syscore/descriptor_list.h"
#include "syscore/memory.h"

using namespace syscore;

namespace {

DeviceDescriptorList* CreateList(void (*discover)(DeviceDescriptorList*))
{
    auto list = Allocate<DeviceDescriptorList>();
    if (list) discover(list.get());
    return list.release();
}

}  // namespace

DeviceDescriptorList* SC_CreateControllerDescriptorList() { return CreateList(_SC_GetControllerDescriptorList); }

DeviceDescriptorList* SC_CreateHostBusAdapterDescriptorList()
{
    return CreateList(_SC_GetHostBusAdapterDescriptorList);
}

void SC_DestroyDeviceDescriptorList(DeviceDescriptorList* list)
{
    if (!list) return;
    for (DeviceListNode* node = list->first; node;) {
        SC_DestroyDeviceDescriptor(node->descriptor);
        _SA_free(std::exchange(node, node->next));
    }
    _SA_free(list);
}

void _SC_AddDescriptorToList(DeviceDescriptorList* list, DeviceDescriptor* descriptor)
{
    OwnedDescriptor owned(descriptor);
    if (!list || !owned) return;
    DeviceListNode* node = Allocate<DeviceListNode>().release();
    if (!node) return;
    node->descriptor = owned.release();
    (list->last ? list->last->next : list->first) = node;
    list->last = node;
}

DeviceListIterator* SC_CreateDeviceListIterator(const DeviceDescriptorList* list)
{
    return list ? Allocate<DeviceListIterator>(list, list->first).release() : nullptr;
}

void SC_DestroyDeviceListIterator(DeviceListIterator* iterator) { _SA_free(iterator); }

bool SC_IsDeviceListIteratorEnd(const DeviceListIterator* iterator) { return !SC_GetDeviceListItemAt(iterator); }

void SC_MoveDeviceListIteratorNext(DeviceListIterator* iterator)
{
    if (!SC_IsDeviceListIteratorEnd(iterator)) iterator->current = iterator->current->next;
}

DeviceDescriptor* SC_GetDeviceListItemAt(const DeviceListIterator* iterator)
{
    return iterator && iterator->current ? iterator->current->descriptor : nullptr;
}

DeviceDescriptorList* SC_CreateStorageVolumeDeviceDescriptorList() { return _SC_GetStorageVolumeDescriptorList(); }

std::uint32_t SC_GetStorageVolumeInformation() { return _SC_GetStorageVolumeInformation(); }

std::uint32_t SC_CreateStorageExtentArray(const DeviceDescriptor* volume, SC_STORAGE_EXTENT*** extents)
{
    return _SC_CreateStorageExtentArray(volume, extents);
}

void SC_DestroyStorageExtentArray(SC_STORAGE_EXTENT*** extents)
{
    if (!extents || !*extents) return;
    for (SC_STORAGE_EXTENT** extent = *extents; *extent; ++extent) {
        _SA_free((*extent)->buffer);
        _SA_free(*extent);
    }
    _SA_free(std::exchange(*extents, nullptr));
}
