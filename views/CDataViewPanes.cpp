// The record view's panes and legend: the list and chart panes moved by the arrangement and
// the view's size, the Y axis kept as chosen across such changes, and the legend frame fitted to
// the channel boxes.

#include "CDataView.h"

#include "CLegendFrame.h"
#include "CMyListCtrl.h"
#include "CTrendWave.h"
#include "RecordLegend.h"
#include "RecordTrend.h"
#include "RecordViewHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

void CDataView::LayOutPanes()
{
    if (m_pChart == nullptr || m_pRecordList == nullptr)
        return;
    // The left panel down the view's whole height, with a scroll bar beside it where the view
    // is shorter than the panel; the panes start right of it.
    const bool scrolls = height() < m_pPanel->height();
    const int bar = scrolls ? PanelScrollBarWidth() : 0;
    // Said here rather than left to the area: it would decide by a size it may not have yet.
    m_pPanelScroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_pPanelScroll->setGeometry(0, 0, m_pPanel->width() + bar, height());
    PaneEdges frame = PaneEdges::Of(m_pPaneFrame->geometry());
    frame.left += bar;
    frame.right += bar;
    const std::optional<RecordPaneLayout> layout =
        LayOutRecordPanes(PaneEdges::Of(rect()), frame, m_bListOn, m_bTrendOn,
                          m_nOrientation == 1 ? PaneOrientation::Vertical : PaneOrientation::Horizontal,
                          ChartLeastSize());
    if (layout) {
        m_pRecordList->setGeometry(layout->recordList);
        m_pParamList->setGeometry(layout->paramList);
        m_pChart->setGeometry(layout->chart);
        m_pRecordList->setVisible(layout->listsShown);
        m_pParamList->setVisible(layout->listsShown);
        m_pChart->setVisible(layout->chartShown);
    }
    m_pChart->SetAutoRedraw(0);
    if (m_pHost->RecordsLoaded())
        ApplyYAxis();
    m_pChart->SetAutoRedraw(1);
    FitLegendFrame();
}

QSize CDataView::ChartLeastSize() const
{
    // The smallest plot with the chart's margins and border around it.
    const TrendMargins &margins = m_pChart->State().margins;
    const int border = 2 * TrendSizes::kBorderWidth;
    return QSize(kMinRecordPlot.width() + margins.left + margins.right + border,
                 kMinRecordPlot.height() + margins.top + margins.bottom + border);
}

int CDataView::PanelScrollBarWidth() const { return m_pPanelScroll->verticalScrollBar()->sizeHint().width(); }

QSize CDataView::minimumSizeHint() const
{
    // Counted with the panel's scroll bar: a view that short is the one that needs the room.
    const QSize chart = ChartLeastSize();
    return QSize(m_pPanel->width() + PanelScrollBarWidth() + chart.width(), chart.height());
}

void CDataView::ApplyYAxis()
{
    // The tick count follows the plot's height at the chart's new size, which its own resize
    // notice may not have measured yet. A Y zoom chosen in the list stays.
    m_pChart->Layout();
    ApplyRecordYAxis(*m_pChart, m_fYMin, m_fYMax, m_pYZoom->currentIndex());
}

int CDataView::LegendPitchNow() const
{
    return LegendPitch(PaneEdges::Of(m_channelBoxes[0]->geometry()), PaneEdges::Of(m_channelBoxes[2]->geometry()));
}

void CDataView::FitLegendFrame()
{
    const int pitch = LegendPitchNow();
    QRect frame = m_pLegendFrame->FrameRect();
    frame.setHeight(LegendFrameHeight(pitch));
    // The legend covers the frame's client area grown by a pixel on every side: all of it.
    RecordLegendGeometry legend;
    legend.area = frame;
    legend.firstRowTop = m_channelBoxes[0]->geometry().top();
    legend.pitch = pitch;
    legend.boxWidth = m_channelBoxes[0]->width();
    m_pLegendFrame->SetLegend(frame, legend, m_viewFont);
}

void CDataView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOutPanes();
}

void CDataView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_bInitialUpdateDone)
        OnInitialUpdate();
}
