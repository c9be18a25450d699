#pragma once
// The frame's commands as QActions: one per row of the command table, keyed by command id,
// placed in the main menu and the toolbar in their tables' order. Triggering an action hands
// its id to the frame's dispatcher; Update applies the enable rules to every action at once.

#include "FrameLogic.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

class CommandActions : public QObject
{
    Q_OBJECT
public:
    using Dispatch = std::function<void(int commandId)>;

    // Creates the actions (owned by window) and sends each trigger to dispatch.
    CommandActions(QMainWindow &window, Dispatch dispatch);

    // Builds menu 127 into the window's menu bar; beforeShow runs before any menu opens.
    void CreateMenus(std::function<void()> beforeShow);
    // Builds toolbar 128.
    QToolBar *CreateToolBar(const QString &title);

    QAction *Action(int commandId) const;
    // The recent-file entries the File menu shows next time it opens.
    void SetRecentFiles(const QStringList &paths);
    // Enables every action by its rule.
    void Update(const FrameState &state);

private:
    void RebuildRecentFiles();

    QMainWindow &m_window;
    Dispatch m_dispatch;
    std::map<int, QAction *> m_actions;
    QMenu *m_pFileMenu = nullptr;
    QAction *m_pRecentPlace = nullptr; // the separator before Exit; recent entries go above it
    QList<QAction *> m_recentActions;
    QStringList m_recentFiles;
    FrameState m_state;
};
