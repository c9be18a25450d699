#pragma once
// The fuzz input taken apart as a target needs it: bytes, numbers and texts read from the front
// one after another. Past the end every read gives zeros or nothing, so a target never has to
// check how much is left before it asks.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

class FuzzInput
{
public:
    explicit FuzzInput(std::span<const std::uint8_t> data) : m_data(data) {}

    bool Empty() const { return m_at >= m_data.size(); }
    std::size_t Left() const { return m_data.size() - m_at; }

    std::uint8_t Byte() { return Empty() ? 0 : m_data[m_at++]; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    std::uint32_t U32() { return U16() | static_cast<std::uint32_t>(U16()) << 16; }
    std::uint64_t U64() { return U32() | static_cast<std::uint64_t>(U32()) << 32; }
    bool Flag() { return (Byte() & 1) != 0; }

    // A number in low..high (both kept), spread over the range by the next four (or eight) bytes.
    std::int64_t In(std::int64_t low, std::int64_t high)
    {
        const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
        if (span == 0)
            return static_cast<std::int64_t>(U64());
        const std::uint64_t draw = span > UINT32_MAX ? U64() : U32();
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % span);
    }

    // Up to n bytes (fewer at the end).
    std::span<const std::uint8_t> Bytes(std::size_t n)
    {
        const std::size_t take = n < Left() ? n : Left();
        const std::span<const std::uint8_t> out = m_data.subspan(m_at, take);
        m_at += take;
        return out;
    }
    std::span<const std::uint8_t> Rest() { return Bytes(Left()); }

    // A text of up to maxChars characters: a length byte (scaled up to maxChars), then UTF-8.
    // Bytes that are not UTF-8 come out as the replacement character, as in a file's text.
    QString Text(std::size_t maxChars)
    {
        const std::size_t n = maxChars <= 255 ? Byte() % (maxChars + 1) : U16() % (maxChars + 1);
        const std::span<const std::uint8_t> bytes = Bytes(n);
        return QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};
