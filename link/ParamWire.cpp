/*
 * Converts between the 81 segment bytes and a ParamBlock by copying the whole image, then
 * reversing the multi-byte fields that kParamWireFields marks for that direction. The table's
 * offsets must match the struct's layout.
 */
#include "ParamWire.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a field between memory order (least significant first, as the block keeps it) and wire
// order (most significant first).
void MemoryToWire(const std::uint8_t *memory, std::uint8_t *wire, int width)
{
    for (int i = 0; i < width; ++i)
        wire[i] = memory[width - 1 - i];
}

void WireToMemory(const std::uint8_t *wire, std::uint8_t *memory, int width)
{
    for (int i = 0; i < width; ++i)
        memory[i] = wire[width - 1 - i];
}

} // namespace

void UnpackParamBlock(std::span<const std::uint8_t, kParamWireBytes> wire, ParamBlock &block)
{
    std::uint8_t bytes[sizeof(ParamBlock)];
    // Reads sizeof(ParamBlock) bytes, so the struct must not outgrow the 81 wire bytes.
    std::memcpy(bytes, wire.data(), sizeof bytes);
    // Reverses from wire rather than within bytes, which would overwrite its own source: 01 2C at
    // offset 49 becomes 2C 01, 300 in memory.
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
