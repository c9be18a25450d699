/*
 * Shows an instrument's live values as a drawn meter, with a bar of controls and two parameter
 * lists. The constructor builds the controls from a table; OnInitialUpdate, run at the first show
 * at the latest, registers the view with its host and fills in the settings. After that
 * UpdataControl matches the controls to the host's state, and RefreshDisp draws the live values on
 * an off-screen canvas. paintEvent copies that canvas over the meter's face, at a place that
 * LayOut and the stored meter position decide. The user's changes go to the host, which keeps the
 * polling settings.
 */
#include "CLumoView.h"

#include "CMyListCtrl.h"
#include "CTestCtrl.h"
#include "CommandIds.h"
#include "FontFromDesc.h"
#include "ListHelpers.h"
#include "MeterForm.h"
#include "MeterGeometry.h"
#include "MeterPainter.h"
#include "MeterViewHost.h"
#include "SecondView.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

using namespace MeterGeom;

namespace {

const char kViewName[] = "Meter";
const char kSettingListTitle[] = "Setting Parameters";
const char kRecordListTitle[] = "Record Parameters";
const char kFormFace[] = "Microsoft Sans Serif";

// Controls that only make sense with an instrument connected.
const int kInstrumentControls[] = {IdcInterval, IdcRefresh, IdcReadParam, IdcSetParam, IdcSetTime,
                                   IdcDataDownload, IdcStopRecording};

} // namespace

CLumoView::CLumoView(MeterViewHost *host, QWidget *parent)
    : QWidget(parent), m_pHost(host), m_nMeterX(kInitialMeterX)
{
    // The font comes first: the dialog units are measured from it, and CreateControls turns the
    // table's places into pixels with them.
    setFont(FontOfPixelSize(QString::fromLatin1(kFormFace), kMeterFormFontPixels));
    m_units = DialogUnits::OfFont(font());
    m_listFont = FontFromDesc(FontDesc{QString::fromLatin1(kFormFace), kListFontHeight, kListFontWidth, 400});
    m_paramTexts.Clear();
    CreateControls();
    resize(FormSize());
}

// The host is not called here: at the program's end the frame's own part may already be gone
// when its child windows, this view among them, are deleted.
CLumoView::~CLumoView() = default;

void CLumoView::CreateControls()
{
    for (std::size_t i = 0; i < kMeterFormControls.size(); ++i) {
        const MeterFormControl &c = kMeterFormControls[i];
        const QString text = QString::fromLatin1(c.text);
        QWidget *w = nullptr;
        switch (c.kind) {
        case MeterFormControl::CheckBox:
            w = m_pAutoRefresh = new QCheckBox(text, this);
            connect(m_pAutoRefresh, &QCheckBox::clicked, this, &CLumoView::OnAutoRefreshClicked);
            break;
        case MeterFormControl::Label: {
            auto *label = new QLabel(text, this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            w = label;
            break;
        }
        case MeterFormControl::DropList:
            w = m_pInterval = new QComboBox(this);
            connect(m_pInterval, &QComboBox::activated, this, &CLumoView::OnIntervalChosen);
            break;
        case MeterFormControl::Button: {
            auto *button = new QPushButton(text, this);
            const int command = c.command;
            connect(button, &QPushButton::clicked, this, [this, command] { m_pHost->SendCommand(command); });
            w = button;
            break;
        }
        case MeterFormControl::Frame:
            w = m_pMeterFrame = new QFrame(this);
            m_pMeterFrame->hide(); // only marks the meter area
            break;
        case MeterFormControl::List: {
            auto *list = new CMyListCtrl(this);
            (c.id == IdcSettingList ? m_pSettingList : m_pRecordList) = list;
            w = list;
            break;
        }
        }
        QRect place = m_units.EdgesToPixels(c.du);
        if (c.kind == MeterFormControl::DropList) // the template's height is the open list's
            place.setHeight(std::min(place.height(), w->sizeHint().height()));
        if ((c.kind == MeterFormControl::CheckBox || c.kind == MeterFormControl::Label) && i + 1 < kMeterFormControls.size()) {
            // Captions may need a little more room in our fonts than the template gave them;
            // they take it from the gap before the next control, never beyond.
            const int room = m_units.EdgesToPixels(kMeterFormControls[i + 1].du).x() - place.x();
            // The caption is widened up to its size hint but not past the next control: at x 10
            // with width 60, a hint of 90 and the next control at 80, room is 70 and so is the
            // width.
            place.setWidth(std::max(place.width(), std::min(w->sizeHint().width(), room)));
        }
        w->setGeometry(place);
        if (c.id != IdcIntervalLabel)
            m_controls[c.id] = w;
        if (c.kind == MeterFormControl::Frame)
            m_rcFrameTemplate = place;
        else if (c.kind == MeterFormControl::List && c.id == IdcSettingList)
            m_rcListTemplate = place;
        else if (c.kind != MeterFormControl::List) {
            // The three lists share one index, so they must grow together; LayOut hands the places
            // and join flags to the bar's layout and sets the results back by that index.
            m_barControls.push_back(w);
            m_barPlaces.push_back(place);
            m_barJoinNext.push_back(c.kind == MeterFormControl::Label); // "Interval:" stays with its list
        }
    }
    // A row of the bar: from the buttons' top to the meter area's.
    int barTop = m_rcFrameTemplate.y();
    for (const QRect &place : m_barPlaces)
        barTop = std::min(barTop, place.y());
    // With the top button at y 6 and the frame at 40, one row of the bar takes 34 pixels.
    m_nBarPitch = m_rcFrameTemplate.y() - barTop;
}

// Returns false if the host already has another meter view; this one is then not registered and
// nothing below runs.
bool CLumoView::OnInitialUpdate()
{
    if (m_bInitialUpdateDone)
        return true;
    // Set before the work, so a show event arriving meanwhile does not start it again.
    m_bInitialUpdateDone = true;
    if (CLumoView *existing = m_pHost->MeterView(); existing != nullptr && existing != this) {
        RefuseSecondView(*this, kViewName);
        return false;
    }
    m_pHost->SetMeterView(this);
    setWindowTitle(QString::fromLatin1(kViewName));
    EnsureCanvas(false);

    PrepareParamList(*m_pSettingList, kSettingListTitle, 0);
    PrepareParamList(*m_pRecordList, kRecordListTitle, 1);

    m_pInterval->clear();
    for (int s = kMinRefreshInterval; s <= kMaxRefreshInterval; ++s)
        m_pInterval->addItem(QString::asprintf("%ds", s));
    // Index and seconds differ by one, with the list starting at 1 s: 5 s is index 4, and
    // OnIntervalChosen adds the 1 back.
    m_pInterval->setCurrentIndex(m_pHost->RefreshInterval() - 1);
    m_pAutoRefresh->setChecked(m_pHost->AutoRefresh() != 0);

    // The child frame shrinks to the form; it never grows.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The difference of the sizes is what the child frame adds around the view. A frame of 510
        // by 440 around a view of 500 by 400 adds 10 by 40, and boundedTo then takes the smaller
        // value in each direction.
        const QSize wanted = FormSize() + (frame->size() - size());
        frame->resize(frame->size().boundedTo(wanted));
    }
    LayOut();
    UpdataControl();
    return true;
}

void CLumoView::PrepareParamList(CMyListCtrl &list, const char *title, int recordRows)
{
    list.setUpdatesEnabled(false);
    PrepareList(list);
    const QString titles[2] = {QString::fromLatin1(title), QStringLiteral("Content")};
    SetListColumns(list, 2, kParamColumnWidths, titles);
    list.setFont(m_listFont);
    list.setUpdatesEnabled(true);
    FillParamList(list, 0, recordRows, nullptr);
}

// False tells the caller that the command is not one of this view's.
bool CLumoView::OnCommand(int commandId)
{
    switch (commandId) {
    case CmdUpdataControl:
        UpdataControl();
        return true;
    case CmdRefreshDisp:
        RefreshDisp();
        return true;
    default:
        return false;
    }
}

void CLumoView::UpdataControl()
{
    const bool connected = m_pHost->IsConnected();
    const bool monitoring = m_pHost->IsMonitoring();
    // at() throws for an unknown id, so each id in kInstrumentControls needs its entry in the
    // form's table. The interval is also locked during a session, even when connected.
    for (int id : kInstrumentControls)
        m_controls.at(id)->setEnabled(connected && !(monitoring && id == IdcInterval));
    // The polling settings may change outside the view (a session turns polling on).
    m_pAutoRefresh->setEnabled(!monitoring);
    // Neither setChecked nor setCurrentIndex emits the signals connected here (clicked and
    // activated), so these updates do not go back to the host as if the user had made them.
    m_pAutoRefresh->setChecked(m_pHost->AutoRefresh() != 0);
    m_pInterval->setCurrentIndex(m_pHost->RefreshInterval() - 1);
    EnsureCanvas(true);
    RefreshDisp();
}

void CLumoView::RefreshDisp()
{
    const CTestCtrl &data = m_pHost->InstrumentData();
    if (data.g_LiveValues.valid == 0)
        return;
    BuildLiveTexts(&data.g_LiveValues, &m_liveTexts, g_nDevType);
    EnsureCanvas(false);
    {
        // The inner block ends this painter before the repaint below leads to paintEvent, which
        // draws from the same canvas.
        QPainter painter(&m_canvas);
        DrawMeter(painter, m_art, m_liveTexts, MeterFont(), m_nCanvasHeight);
    }
    // Cleared before the repaint, since paintEvent leaves the canvas out while it is set.
    m_bNotDrawn = false;
    if (m_pHost->IsLiveValid())
        repaint(QRect(CanvasPosition(), m_canvas.size()));
}

const QFont &CLumoView::MeterFont()
{
    // The font is rebuilt only when face, height, width or weight has changed, as it is asked for
    // at each drawing.
    const FontDesc &desc = m_pHost->InstrumentData().fontArial24;
    if (desc.face != m_meterFontDesc.face || desc.height != m_meterFontDesc.height ||
        desc.width != m_meterFontDesc.width || desc.weight != m_meterFontDesc.weight) {
        m_meterFontDesc = desc;
        m_meterFont = FontFromDesc(desc);
    }
    return m_meterFont;
}

void CLumoView::EnsureCanvas(bool invalidate)
{
    const int height = kCanvasHeight; // the noise logger's
    // With a constant height the canvas is made once, and later calls return here with its picture
    // kept.
    if (!m_canvas.isNull() && m_nCanvasHeight == height)
        return;
    m_nCanvasHeight = height;
    m_canvas = QImage(kCanvasWidth, height, QImage::Format_RGB32);
    m_canvas.fill(Qt::black);
    if (invalidate)
        update();
}

CMyListCtrl *CLumoView::ParamList(int listId) const
{
    return listId == IdcSettingList ? m_pSettingList : listId == IdcRecordList ? m_pRecordList : nullptr;
}

void CLumoView::FillList(int listId, const ParamTexts *texts)
{
    if (CMyListCtrl *list = ParamList(listId))
        FillParamList(*list, g_nDevType, listId == IdcRecordList ? 1 : 0, texts);
}

void CLumoView::ShowParamBlock(int listId, const ParamBlock *block)
{
    // m_paramTexts is shared by both lists and overwritten by each call.
    BuildParamTexts(m_paramTexts, block, g_nDevType);
    FillList(listId, &m_paramTexts);
}

QWidget *CLumoView::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QSize CLumoView::FormSize() const
{
    return m_units.EdgesToPixels(QRect(0, 0, kMeterFormWidthDu, kMeterFormHeightDu)).size();
}

QSize CLumoView::sizeHint() const { return FormSize(); }

QPoint CLumoView::CanvasPosition() const { return CanvasOrigin(m_rcMeter, m_nMeterX); }

void CLumoView::LayOut()
{
    if (m_pSettingList == nullptr)
        return;
    // A view narrower than the bar puts its buttons in rows, and the rest of the form moves down
    // under them.
    const MeterBarLayout bar = LayOutMeterBar(width(), m_barPlaces, m_barJoinNext, m_nBarPitch);
    for (std::size_t i = 0; i < m_barControls.size(); ++i)
        m_barControls[i]->setGeometry(bar.places[i]);
    // Works from the template places, not the present ones, so the shift by extraHeight does not
    // add up over repeated resizes.
    const MeterFormLayout layout = LayOutMeterForm(size(), m_rcListTemplate.translated(0, bar.extraHeight),
                                                   m_rcFrameTemplate.translated(0, bar.extraHeight));
    m_pSettingList->setGeometry(layout.settingList);
    m_pRecordList->setGeometry(layout.recordList);
    m_pMeterFrame->setGeometry(layout.meterFrame);
    m_rcMeter = layout.meterArea;
}

void CLumoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CLumoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_bInitialUpdateDone)
        OnInitialUpdate();
}

void CLumoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Button face above the meter area, the tiled texture in it, the face centred on top.
    painter.fillRect(QRect(0, 0, width(), m_rcMeter.top()), palette().color(QPalette::Button));
    const QImage &tile = m_art.Tile();
    // Tiling begins at the area's own corner; tiles at the right and bottom may run past the edge,
    // where the widget clips them.
    for (int x = m_rcMeter.left(); x < m_rcMeter.left() + m_rcMeter.width(); x += kTileWidth)
        for (int y = m_rcMeter.top(); y < height(); y += kTileHeight)
            painter.drawImage(QPoint(x, y), tile);
    const FacePlacement face = PlaceFace(m_rcMeter, m_nMeterX);
    // Stored before the canvas is drawn, because CanvasPosition reads it: the values then move
    // along with the face.
    m_nMeterX = face.meterX;
    if (face.drawFace)
        painter.drawImage(face.faceAt, m_art.Face());
    if (!m_canvas.isNull() && !m_bNotDrawn)
        painter.drawImage(CanvasPosition(), m_canvas);
}

void CLumoView::OnAutoRefreshClicked(bool checked)
{
    // The host gets the new setting before it is told to restart polling.
    m_pHost->SetAutoRefresh(checked ? 1 : 0);
    m_pHost->RestartPolling();
    m_pHost->UpdateStatusImage();
    RefreshDisp();
}

void CLumoView::OnIntervalChosen(int index)
{
    m_pHost->SetRefreshInterval(index + 1);
    m_pHost->RestartPolling();
}
