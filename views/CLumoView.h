#pragma once
// The meter view: a picture of the instrument's LCD (drawn off screen into a canvas and only
// copied when painting), the two parameter lists and the button bar. Buttons go to the host
// as commands; the host sends UpdataControl and RefreshDisp back after it read the instrument.

#include "DialogUnits.h"
#include "FontDesc.h"
#include "LiveTexts.h"
#include "MeterArt.h"
#include "ParamTexts.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <map>
#include <vector>

class CMyListCtrl;
class MeterViewHost;
class QCheckBox;
class QComboBox;
class QFrame;

class CLumoView : public QWidget
{
    Q_OBJECT

public:
    explicit CLumoView(MeterViewHost *host, QWidget *parent = nullptr);
    ~CLumoView() override;

    // Once, before the view is first used (done on the first show when nobody called it).
    // Registers the view with the host, or refuses when another meter view exists: then it
    // tells the user, destroys its window (its child frame when it has one) and returns false.
    bool OnInitialUpdate();

    // Commands the frame sends: CmdUpdataControl and CmdRefreshDisp. False for other ids.
    bool OnCommand(int commandId);
    // Enables the instrument controls by the connection state, makes sure the canvas exists,
    // then redraws the meter.
    void UpdataControl();
    // Redraws the meter from the live values once they have been received at least once.
    void RefreshDisp();

    // The parameter text record the frame builds into before it fills a list.
    ParamTexts &ParamTextRecord() { return m_paramTexts; }
    // List 702 ("Setting Parameters") or 703 ("Record Parameters"); null for other ids.
    CMyListCtrl *ParamList(int listId) const;
    // Fills list 702 (settings) or 703 (recording) with texts, or with titles only when null.
    void FillList(int listId, const ParamTexts *texts);
    // Builds the texts of block into the text record and fills the list from it.
    void ShowParamBlock(int listId, const ParamBlock *block);

    // A control of the form by its id (1021, 1222, 1121 ...); null for unknown ids.
    QWidget *Control(int id) const;
    QSize FormSize() const;
    QSize sizeHint() const override;

    // State of the meter, for the frame and for tests.
    const QImage &Canvas() const { return m_canvas; }
    bool IsMeterDrawn() const { return !m_bNotDrawn; }
    QRect MeterArea() const { return m_rcMeter; }
    int MeterX() const { return m_nMeterX; }
    QPoint CanvasPosition() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void LayOut();
    void EnsureCanvas(bool invalidate);
    void PrepareParamList(CMyListCtrl &list, const char *title, int recordRows);
    const QFont &MeterFont();
    void OnAutoRefreshClicked(bool checked);
    void OnIntervalChosen(int index);

    MeterViewHost *m_pHost; // not owned; outlives the view
    MeterArt m_art;
    DialogUnits m_units{0, 0};
    QFont m_listFont;
    FontDesc m_meterFontDesc;
    QFont m_meterFont;

    std::map<int, QWidget *> m_controls;
    QCheckBox *m_pAutoRefresh = nullptr;
    QComboBox *m_pInterval = nullptr;
    QFrame *m_pMeterFrame = nullptr;
    CMyListCtrl *m_pSettingList = nullptr;
    CMyListCtrl *m_pRecordList = nullptr;

    // The button bar's controls in form order, their template places, which stay with the next
    // one, and the pitch of its rows when the view is too narrow for one; the places of list 702
    // and frame 1223 the template gives, below a bar of one row.
    std::vector<QWidget *> m_barControls;
    std::vector<QRect> m_barPlaces;
    std::vector<bool> m_barJoinNext;
    int m_nBarPitch = 0;
    QRect m_rcListTemplate;
    QRect m_rcFrameTemplate;

    QImage m_canvas;
    int m_nCanvasHeight = 0;
    QRect m_rcMeter;
    int m_nMeterX;
    bool m_bNotDrawn = true;
    bool m_bInitialUpdateDone = false;

    ParamTexts m_paramTexts;
    LiveTexts m_liveTexts;
};
