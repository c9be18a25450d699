#pragma once
// A kind of document window: the menu resource it was conceived with and how its view is made.
// Opening a document puts a new view into a CChildFrame in the frame's tab area. The documents
// themselves hold no data (everything lives in the application, the frame and the views), so
// the view's window title stands for the document title.

#include <QString>
#include <functional>

class CChildFrame;
class CMainFrame;
class QWidget;

class DocTemplate
{
public:
    using ViewFactory = std::function<QWidget *(CMainFrame &frame)>;

    // factory may be empty: a kind whose view this program does not have yet.
    DocTemplate(int resourceId, ViewFactory factory);

    int ResourceId() const { return m_nResourceId; }
    bool HasView() const { return static_cast<bool>(m_factory); }

    // A new child frame with a new view, shown in the frame's tab area; null when the kind has
    // no view or the factory made none.
    CChildFrame *OpenDocumentFile(CMainFrame &frame) const;

private:
    int m_nResourceId;
    ViewFactory m_factory;
};

// Resource numbers of the two kinds.
inline constexpr int kMeterTemplateId = 309;
inline constexpr int kRecordTemplateId = 310;
