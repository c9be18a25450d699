// The record view's form: its controls made from the template's table, each wired to its
// action, and the eight channel boxes.

#include "CDataView.h"

#include "CLegendFrame.h"
#include "CMyListCtrl.h"
#include "CSpinButton.h"
#include "CTrendWave.h"
#include "RecordForm.h"
#include "RecordListModel.h"
#include "RecordListView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <algorithm>

namespace {
// Day first, with two digits for day and month and four for the year: 5 March 2024 shows as
// 05/03/2024.
const char kDateFormat[] = "dd/MM/yyyy";
} // namespace

// Builds the form in a fixed order: the button groups and the panel first, because CreateControl
// uses them; then one widget for each row of the table; then the channel boxes; and last the
// panel's size, which is measured from what was placed on it.
void CDataView::CreateControls()
{
    m_pDateGroup = new QButtonGroup(this);
    m_pArrangeGroup = new QButtonGroup(this);
    // The left panel scrolls where the view is shorter than the form (at interface scale 2 the
    // legend would be cut off below); the lists and the chart beside it never scroll.
    m_pPanelScroll = new QScrollArea(this);
    m_pPanelScroll->setFrameShape(QFrame::NoFrame);
    m_pPanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPanel = new QWidget;
    // The table's order matters: an edit's row must come before its spin's, since CreateControl
    // hands the spin the m_pDays or m_pMonths pointer as it stands at that moment.
    for (int i = 0; i < int(kRecordFormControls.size()); ++i) {
        const RecordFormControl &c = kRecordFormControls[std::size_t(i)];
        QWidget *w = CreateControl(i);
        QRect place = m_units.EdgesToPixels(c.du);
        if (c.kind == RecordFormControl::DropList) // the template's height is the open list's
            place.setHeight(std::min(place.height(), w->sizeHint().height()));
        w->setGeometry(place);
        // Controls without an id of their own are placed but cannot be looked up in m_controls
        // afterwards.
        if (c.id != IdcNone)
            m_controls[c.id] = w;
    }
    // Made before the panel is measured, so that the boxes count towards its height.
    CreateChannelBoxes();
    // The panel is as wide as the form's left part (the panes' frame starts where it ends) and
    // as tall as its controls.
    QRect used;
    // Only the panel's own children are measured; the lists, the chart and the panes' frame are
    // children of the view and do not stretch it.
    for (const QObject *child : m_pPanel->children())
        if (const auto *w = qobject_cast<const QWidget *>(child))
            used = used.united(w->geometry());
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a lowest control at y 10
    // with height 20 has bottom 29 and needs 30 pixels. Two template units of space follow.
    m_pPanel->resize(m_pPaneFrame->x(), used.bottom() + 1 + m_units.EdgesToPixels(QRect(0, 0, 0, 2)).height());
    // The scroll area takes ownership of the panel here and, not being set resizable, keeps the
    // size just given to it.
    m_pPanelScroll->setWidget(m_pPanel);
    m_pPanelScroll->lower();
}

// Makes the widget for one table row, stores it in its member and connects its signals; the caller
// sets its geometry. Where a case tests one id, every other id of that kind falls to the other
// member.
QWidget *CDataView::CreateControl(int index)
{
    const RecordFormControl &c = kRecordFormControls[std::size_t(index)];
    const QString text = QString::fromLatin1(c.text);
    QWidget *panel = m_pPanel; // every control but the list and chart panes
    switch (c.kind) {
    case RecordFormControl::GroupBox: {
        auto *box = new QGroupBox(text, panel);
        // Kept beneath its siblings, so that it cannot cover the controls placed inside its
        // outline.
        box->lower();
        return box;
    }
    case RecordFormControl::Radio: {
        auto *radio = new QRadioButton(text, panel);
        // All radios share one parent, so the two groups are what let a date choice and an
        // arrangement be checked at the same time. The control id doubles as the group's button
        // id, which LoadRecords uses to find IdcAll.
        const bool arrangement = c.id == IdcHorizontal || c.id == IdcVertical;
        (arrangement ? m_pArrangeGroup : m_pDateGroup)->addButton(radio, c.id);
        if (arrangement)
            connect(radio, &QRadioButton::clicked, this, [this] { OnArrangementClicked(true); });
        else
            connect(radio, &QRadioButton::clicked, this, &CDataView::ApplyDateRadioRule);
        // Both connections use clicked, which a setChecked call does not emit; that is why
        // LoadRecords calls ApplyDateRadioRule itself after checking a radio.
        return radio;
    }
    case RecordFormControl::Edit: {
        auto *edit = new QLineEdit(panel);
        (c.id == IdcDays ? m_pDays : m_pMonths) = edit;
        return edit;
    }
    case RecordFormControl::Spin: {
        auto *spin = new CSpinButton(panel);
        if (c.id == IdcDaysSpin) {
            m_pDaysSpin = spin;
            spin->SetBuddy(m_pDays);
            connect(spin, &CSpinButton::stepped, this,
                    [this](int delta) { StepNumber(m_pDays, delta, kMinBrowseDays, kMaxBrowseDays); });
        } else {
            m_pMonthsSpin = spin;
            spin->SetBuddy(m_pMonths);
            connect(spin, &CSpinButton::stepped, this,
                    [this](int delta) { StepNumber(m_pMonths, delta, kMinBrowseMonths, kMaxBrowseMonths); });
        }
        return spin;
    }
    case RecordFormControl::Label: {
        auto *label = new QLabel(text, panel);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case RecordFormControl::DatePicker: {
        auto *picker = new QDateEdit(panel);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QString::fromLatin1(kDateFormat));
        (c.id == IdcFromDate ? m_pFromDate : m_pToDate) = picker;
        return picker;
    }
    case RecordFormControl::Button:
        m_pBrowse = new QPushButton(text, panel);
        connect(m_pBrowse, &QPushButton::clicked, this, &CDataView::OnBrowse);
        return m_pBrowse;
    case RecordFormControl::CheckBox: {
        auto *box = new QCheckBox(text, panel);
        if (c.id == IdcNodeTag) {
            m_pNodeTag = box;
            connect(box, &QCheckBox::clicked, this, &CDataView::OnNodeTagClicked);
        } else {
            (c.id == IdcShowList ? m_pShowList : m_pShowTrend) = box;
            // Shares its handler with the arrangement radios; false tells it that a show box was
            // clicked, not a radio.
            connect(box, &QCheckBox::clicked, this, [this] { OnArrangementClicked(false); });
        }
        return box;
    }
    case RecordFormControl::EtchedLine: {
        auto *line = new QFrame(panel);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case RecordFormControl::DropList: {
        auto *list = new QComboBox(panel);
        if (c.id == IdcXZoom) {
            m_pXZoom = list;
            // activated comes only from the user's choice, so ApplyFilter can reset both zoom
            // lists without running their handlers.
            connect(list, &QComboBox::activated, this, &CDataView::OnXZoom);
        } else {
            m_pYZoom = list;
            connect(list, &QComboBox::activated, this, &CDataView::OnYZoom);
        }
        return list;
    }
    case RecordFormControl::Frame: {
        // Black frames: the legend's holds the legend rows; the panes' only marks where the
        // panes begin.
        if (c.id == IdcLegendFrame)
            return m_pLegendFrame = new CLegendFrame(panel);
        // Stays hidden for good, yet its geometry is still read: its x gives the panel's width,
        // and LayOutPanes takes the panes' area from it.
        m_pPaneFrame = new QFrame(this);
        m_pPaneFrame->hide();
        return m_pPaneFrame;
    }
    case RecordFormControl::List:
        if (c.id == IdcRecordList) {
            // A child of the view, like the parameter list and the chart, so LayOutPanes can place
            // it in view coordinates beside the scrolling panel.
            m_pRecordList = new RecordListView(this);
            m_pRows = new RecordListModel(m_pRecordList);
            m_pRecordList->setModel(m_pRows);
            connect(m_pRecordList, &QTableView::doubleClicked, this,
                    [this](const QModelIndex &cell) { OnRecordListDoubleClick(cell.row()); });
            return m_pRecordList;
        }
        m_pParamList = new CMyListCtrl(this);
        return m_pParamList;
    case RecordFormControl::Chart:
        m_pChart = new CTrendWave(this);
        connect(m_pChart, &CTrendWave::recordDoubleClicked, this, &CDataView::OnChartDoubleClick);
        connect(m_pChart, &CTrendWave::spanChosen, this, &CDataView::OnSpanChosen);
        connect(m_pChart, &CTrendWave::contextMenuAsked, this, &CDataView::OnChartContextMenu);
        return m_pChart;
    }
    // A new kind needs its own case above, because CreateControls uses the returned widget at
    // once.
    return nullptr;
}

void CDataView::CreateChannelBoxes()
{
    // One slot for each box, filled by channel id and not by position on the form, so the ids must
    // run without gaps from IdcChannelFirst.
    m_channelBoxes.assign(kChannelBoxOrder.size(), nullptr);
    for (std::size_t k = 0; k < kChannelBoxOrder.size(); ++k) {
        const int id = kChannelBoxOrder[k];
        auto *box = new QCheckBox(m_pPanel);
        // Box k of the order sits k pitches below the first, all at the same x.
        box->setGeometry(m_units.EdgesToPixels(QRect(kChannelBoxX, kChannelBoxY + kChannelBoxPitch * int(k),
                                                     kChannelBoxWidth, kChannelBoxHeight)));
        // The last box has no action of its own.
        if (id != IdcChannelFirst + 6)
            connect(box, &QCheckBox::clicked, this, &CDataView::OnChannelBoxClicked);
        // The box with id IdcChannelFirst + 2 lands in slot 2 whichever row it is drawn in. The
        // legend takes its first row from slot 0 and its pitch from slots 0 and 2.
        m_channelBoxes[std::size_t(id - IdcChannelFirst)] = box;
        m_controls[id] = box;
    }
}
