/*
 * Gives adapters their number, location text and display name, and arrays their letters. An
 * adapter's number comes from its PCI place unless the model already knows the controller, and it
 * must be stored in the adapter before the display name is made, because the name contains it. The
 * location text and the letters depend on nothing but their input.
 */
#include "scan/naming.h"

#include <algorithm>
#include <boost/algorithm/string/erase.hpp>
#include <string_view>

#include "text.h"
#include "unconfirmed_values.h"

namespace ESXI_Vaduderez {

std::int32_t AdapterNumberOf(const CVizirAzidodaZeviAdapter& adapter, const ObjectModel& model)
{
    // A known controller keeps its number: taken anew, it would meet itself in the loop below and move on.
    if (const auto* known = model.FindAdapter(adapter.m_CDA)) return known->m_AdapterNumber;

    // The PCI place gives the first candidate. While an adapter of the model has that number, the
    // unique part is raised by one and tried again.
    PI::CGlobalAdapterID id;
    id.m_Segment = static_cast<std::int32_t>(adapter.m_PCISegment);
    id.m_Bus = static_cast<std::int32_t>(adapter.m_PCIBus);
    id.m_Device = static_cast<std::int32_t>(adapter.m_PCIDevice);
    id.m_Function = static_cast<std::int32_t>(adapter.m_PCIFunction);
    id.GenerateUniqueAdapterNumber();

    // Two locations can give the same number, and a request would then reach the wrong controller.
    while (model.FindAdapter(id.GetGlobalAdapterNumber())) id.SetAdapterUniqueID(id.GetAdapterUniqueID() + 1);
    return id.GetGlobalAdapterNumber();
}

std::string AdapterLocation(const CVizirAzidodaZeviAdapter& adapter)
{
    // Segment 0 is left out of the text, so the segment appears only where it is needed to tell
    // places apart.
    if (adapter.m_PCISegment == 0) {
        return Format("PCI:Bus=%d&Device=%d&Function=%d", adapter.m_PCIBus, adapter.m_PCIDevice, adapter.m_PCIFunction);
    }
    return Format("PCI:Segment=%d&Bus=%d&Device=%d&Function=%d", adapter.m_PCISegment, adapter.m_PCIBus,
                  adapter.m_PCIDevice, adapter.m_PCIFunction);
}

void NameAdapter(CVizirAzidodaZeviAdapter& adapter)
{
    const auto is_in = [&](const auto& family) { return std::ranges::count(family, adapter.m_SubDeviceID) != 0; };
    if (is_in(unconfirmed::kHbaFamilySubsystemIDs)) {
        adapter.m_Name = Format("VESK CP%s (%d)", adapter.m_ProductID, adapter.m_AdapterNumber);
    } else if (is_in(unconfirmed::kRaidFamilySubsystemIDs)) {
        // Changes the stored product id and not just the name: "X100 /e" stays "X100" afterwards.
        boost::erase_all(adapter.m_ProductID, " /e");
        adapter.m_Name = Format("TOLMA EP%s (%d)", adapter.m_ProductID, adapter.m_AdapterNumber);
    } else {
        adapter.m_Name = Format("%s %s (%d)", adapter.m_VendorText, adapter.m_ProductID, adapter.m_AdapterNumber);
    }
}

std::string ArrayLetters(std::uint16_t array_number)
{
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string letters;
    // Counts in base 26 without a zero, hence the two subtractions of one. Array 25 gives "Z";
    // array 27 starts at 28, puts down "B", goes on with 1 and puts "A" in front, giving "AB".
    for (std::size_t rest = array_number + 1; rest > 0; rest = (rest - 1) / kLetters.size()) {
        letters.insert(letters.begin(), kLetters[(rest - 1) % kLetters.size()]);
    }
    return letters;
}

}  // namespace ESXI_Vaduderez
