#include "system/elf.h"

#include <algorithm>
#include <iterator>

#include "byte_reader.h"

namespace VEKX {
namespace {

constexpr std::string_view kMagic = "\177ELF";
constexpr Field kClass{4, 1};

/// The fields of the file header and of a section header.
struct Layout {
    std::uint64_t file_class;
    Field e_shoff, e_shnum, e_shstrndx;
    std::uint32_t section_header_size;
    Field sh_name, sh_offset, sh_size;
};

constexpr Layout kLayouts[] = {
    {1, {32, 4}, {48, 2}, {50, 2}, 40, {0, 4}, {16, 4}, {20, 4}},  // 32 bits
    {2, {40, 8}, {60, 2}, {62, 2}, 64, {0, 4}, {24, 8}, {32, 8}},  // 64 bits
};

std::string_view FindSection(const ByteReader& file, const Layout& layout, std::string_view name)
{
    const auto count = file.Number<std::uint32_t>(layout.e_shnum);
    const ByteReader table =
        file.Slice({file.Number(layout.e_shoff), std::uint64_t{count} * layout.section_header_size});
    const auto header = [&](std::uint32_t index) { return table.Entry(index, layout.section_header_size); };
    const auto contents = [&](std::uint32_t index) {
        return file.Bytes({header(index).Number(layout.sh_offset), header(index).Number(layout.sh_size)});
    };

    const ByteReader names(contents(file.Number<std::uint32_t>(layout.e_shstrndx)));
    for (std::uint32_t index = 1; index < count; ++index) {  // section 0 is reserved
        if (names.Text(header(index).Number(layout.sh_name)) == name) return contents(index);
    }
    return {};
}

}  // namespace

std::string_view FindElfSection(std::string_view file, std::string_view name)
{
    if (!file.starts_with(kMagic)) return {};
    try {
        const ByteReader reader(file);
        const Layout* layout = std::ranges::find(kLayouts, reader.Number(kClass), &Layout::file_class);
        return layout == std::end(kLayouts) ? std::string_view() : FindSection(reader, *layout, name);
    } catch (const std::out_of_range&) {
        return {};
    }
}

}  // namespace VEKX
