#include "ParamWire.h"

#include <algorithm>
#include <cstring>

namespace {

// Reverses a field between memory order (least significant first) and wire order.
// Memory order is taken from the value itself, so the code does not depend on the host's order.
void MemoryToWire(const std::uint8_t *memory, std::uint8_t *wire, int width)
{
    if (width == 2) {
        std::uint16_t v;
        std::memcpy(&v, memory, 2);
        PutBigEndian16(wire, v);
    } else {
        std::uint32_t v;
        std::memcpy(&v, memory, 4);
        PutBigEndian32(wire, v);
    }
}

void WireToMemory(const std::uint8_t *wire, std::uint8_t *memory, int width)
{
    if (width == 2) {
        const std::uint16_t v = GetBigEndian16(wire);
        std::memcpy(memory, &v, 2);
    } else {
        const std::uint32_t v = GetBigEndian32(wire);
        std::memcpy(memory, &v, 4);
    }
}

} // namespace

void UnpackParamBlock(std::span<const std::uint8_t, kParamWireBytes> wire, ParamBlock &block)
{
    std::uint8_t bytes[sizeof(ParamBlock)];
    std::memcpy(bytes, wire.data(), sizeof bytes);
    for (const ParamWireField &f : kParamWireFields)
        if (f.swapOnReceipt)
            WireToMemory(wire.data() + f.offset, bytes + f.offset, f.width);
    std::memcpy(&block, bytes, sizeof bytes);
}

void PackParamBlock(const ParamBlock &block, std::span<std::uint8_t, kParamStagingBytes> staging)
{
    std::fill(staging.begin(), staging.end(), std::uint8_t{0});
    std::memcpy(staging.data(), &block, sizeof block);
    for (const ParamWireField &f : kParamWireFields)
        if (f.swapOnSend)
            MemoryToWire(reinterpret_cast<const std::uint8_t *>(&block) + f.offset, staging.data() + f.offset, f.width);
}
