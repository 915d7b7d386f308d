// Checksums, divisors, bit counts, byte order and the removal of duplicates.
#include <algorithm>
#include <bit>
#include <numeric>
#include <span>

#include <boost/crc.hpp>
#include <boost/endian/conversion.hpp>

#include "storagecore/utils.h"

namespace {

// Offers small helpers that keep no state between calls. Both checksums share one template that
// differs only in the CRC type, SA_lcm builds on SA_gcd, and the memory bit count adds up counts
// of single bytes. The byte order functions either swap unconditionally or convert from the host's
// order.
constexpr std::uint8_t kSmbusPolynomial = 0x07;

template <class Crc>
auto Checksum(const void* bytes, std::uint32_t length)
{
    Crc crc;
    // Null input leaves the CRC at its start, which gives 0 for both types used here.
    if (bytes) crc.process_bytes(bytes, length);
    return crc.checksum();
}

}  // namespace

std::uint32_t SA_crc32(const void* bytes, std::uint32_t length) { return Checksum<boost::crc_32_type>(bytes, length); }

std::uint8_t SA_crc8(const void* bytes, std::uint32_t length)
{
    return Checksum<boost::crc_optimal<8, kSmbusPolynomial>>(bytes, length);
}

// std::gcd(0, b) would return b. Returning 0 instead lets SA_lcm recognise a zero argument and
// avoid dividing by zero.
std::uint64_t SA_gcd(std::uint64_t a, std::uint64_t b) { return a == 0 || b == 0 ? 0 : std::gcd(a, b); }

std::uint64_t SA_lcm(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t divisor = SA_gcd(a, b);
    return divisor == 0 ? 0 : a * b / divisor;
}

// Keeps the first of equal elements and the order of the rest, without needing sorted input; each
// pair may be compared, so the cost grows with the square of the count.
void SA_uniq(void* array, std::size_t* count, std::size_t element_size, int (*compare)(const void*, const void*))
{
    if (!array || !count || element_size == 0 || !compare) return;
    const auto element = [&](std::size_t index) { return static_cast<std::byte*>(array) + index * element_size; };
    for (std::size_t i = 0; i < *count; ++i) {
        for (std::size_t j = i + 1; j < *count;) {
            if (compare(element(i), element(j)) == 0) {
                // Moves the duplicate behind the kept elements: {3, 1, 3, 2} becomes {3, 1, 2, 3}
                // with a count of 3. The next element has slid into place j, so j must not
                // advance.
                std::rotate(element(j), element(j + 1), element(*count));
                --*count;
            } else {
                ++j;
            }
        }
    }
}

std::uint32_t __SA_PopCount(std::uint32_t value) { return std::popcount(value); }

std::uint32_t __SA_MemoryPopCount(const void* bytes, std::size_t length)
{
    if (!bytes) return 0;
    std::uint32_t count = 0;
    for (const std::uint8_t byte : std::span(static_cast<const std::uint8_t*>(bytes), length)) {
        count += __SA_PopCount(byte);
    }
    return count;
}

bool SA_IsHostLittleEndian() { return std::endian::native == std::endian::little; }

std::uint16_t SA_SwapInt16Endianness(std::uint16_t value) { return boost::endian::endian_reverse(value); }
std::uint32_t SA_SwapInt32Endianness(std::uint32_t value) { return boost::endian::endian_reverse(value); }
std::uint64_t SA_SwapInt64Endianness(std::uint64_t value) { return boost::endian::endian_reverse(value); }

// On a little-endian host these three return the value unchanged and the big-endian ones swap:
// 0x1234 becomes 0x3412. On a big-endian host it is the other way round.
std::uint16_t SA_ConvertInt16ToLittleEndian(std::uint16_t value) { return boost::endian::native_to_little(value); }
std::uint32_t SA_ConvertInt32ToLittleEndian(std::uint32_t value) { return boost::endian::native_to_little(value); }
std::uint64_t SA_ConvertInt64ToLittleEndian(std::uint64_t value) { return boost::endian::native_to_little(value); }

std::uint16_t SA_ConvertInt16ToBigEndian(std::uint16_t value) { return boost::endian::native_to_big(value); }
std::uint32_t SA_ConvertInt32ToBigEndian(std::uint32_t value) { return boost::endian::native_to_big(value); }
std::uint64_t SA_ConvertInt64ToBigEndian(std::uint64_t value) { return boost::endian::native_to_big(value); }
