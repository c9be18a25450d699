#include "TrendScrollBar.h"

#include <algorithm>
#include <cstdint>

// Range arithmetic in 64 bits: the ends may lie anywhere in the 32-bit range.
int TrendScrollBar::MaxPos() const
{
    return int(std::max<std::int64_t>(m_min, std::int64_t(m_max) - std::max(m_page - 1, 0)));
}

void TrendScrollBar::SetRangeAndPage(int min, int max, int page)
{
    m_min = min;
    m_max = std::max(min, max);
    m_page = int(std::clamp<std::int64_t>(page, 0, std::int64_t(m_max) - m_min + 1));
    SetPos(m_pos);
}

void TrendScrollBar::SetPos(int pos) { m_pos = std::clamp(pos, m_min, MaxPos()); }
