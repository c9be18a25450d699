#include "TrendScrollBar.h"

#include <algorithm>

int TrendScrollBar::MaxPos() const { return std::max(m_min, m_max - std::max(m_page - 1, 0)); }

void TrendScrollBar::SetRangeAndPage(int min, int max, int page)
{
    m_min = min;
    m_max = std::max(min, max);
    m_page = std::clamp(page, 0, m_max - m_min + 1);
    SetPos(m_pos);
}

void TrendScrollBar::SetPos(int pos) { m_pos = std::clamp(pos, m_min, MaxPos()); }
