/*
 * Turns the command table into one shared QAction per command that has a text; the menus, the
 * toolbar and the window's shortcuts all use that same object. A triggered action hands its
 * command id to the dispatch callback. The constructor fills the action map that the other methods
 * look ids up in. Recent files are kept apart from that map: their actions are rebuilt from the
 * path list and need the menus to exist first.
 */
#include "CommandActions.h"

#include "CommandRules.h"
#include "MenuLetters.h"
#include "RecentFileList.h"
#include "ResourceIds.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

CommandActions::CommandActions(QMainWindow &window, Dispatch dispatch)
    : QObject(&window), m_window(window), m_dispatch(std::move(dispatch))
{
    for (const CommandInfo &info : kCommandTable) {
        if (info.text == nullptr)
            continue; // internal notifications have no action
        // "&Open...\tCtrl+O": the text before the tab, the shortcut after it.
        const QStringList parts = QString::fromLatin1(info.text).split(QLatin1Char('\t'));
        auto *action = new QAction(parts.first(), &window);
        if (parts.size() > 1)
            action->setShortcut(QKeySequence(parts.at(1)));
        // The tip is the menu text without its marks: "&Open..." gives "Open".
        QString tip = parts.first();
        tip.remove(QLatin1Char('&'));
        action->setToolTip(tip.remove(QLatin1String("...")));
        const QIcon icon(ToolbarIconPath(info.id));
        // An icon made from a path can be non-null though no image loads from it, so its sizes are
        // asked for too.
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            action->setIcon(icon);
        const int id = info.id;
        connect(action, &QAction::triggered, this, [this, id] { m_dispatch(id); });
        m_actions[id] = action;
        window.addAction(action); // shortcuts work with the menu bar hidden too
    }
    // These ids must have a text in the command table, or at() throws. setChecked() does not emit
    // triggered, so setting the first state dispatches nothing.
    for (int id : {int(CmdViewToolBar), int(CmdViewStatusBar), int(CmdViewStatistics), int(CmdViewLiveTrend),
                   int(CmdViewMarks)}) {
        m_actions.at(id)->setCheckable(true);
        // the docks start hidden
        m_actions.at(id)->setChecked(id != CmdViewStatistics && id != CmdViewLiveTrend && id != CmdViewMarks);
    }
}

void CommandActions::CreateMenus(std::function<void()> beforeShow)
{
    QMenuBar *bar = m_window.menuBar();
    for (const MenuLayout &layout : kMainMenu) {
        QMenu *menu = bar->addMenu(QString::fromLatin1(layout.title));
        connect(menu, &QMenu::aboutToShow, this, beforeShow);
        // No two items of the menu on one letter.
        QStringList texts;
        for (int id : layout.items)
            if (id != 0 && id != CmdRecentFileFirst)
                texts << m_actions.at(id)->text();
        texts = AssignMenuLetters(texts);
        // Walks the ids with the same test as the collecting loop, so text number next belongs to
        // this id; change both tests together.
        qsizetype next = 0;
        for (int id : layout.items)
            if (id != 0 && id != CmdRecentFileFirst)
                m_actions.at(id)->setText(texts.at(next++));
        for (int id : layout.items) {
            if (id == 0) {
                menu->addSeparator();
            } else if (id == CmdRecentFileFirst) {
                m_pFileMenu = menu;
                // This separator is the fixed anchor: recent entries are inserted before it at
                // each rebuild.
                m_pRecentPlace = menu->addSeparator();
            } else {
                menu->addAction(m_actions.at(id));
            }
        }
    }
    RebuildRecentFiles();
}

QToolBar *CommandActions::CreateToolBar(const QString &title)
{
    auto *bar = new QToolBar(title, &m_window);
    bar->setObjectName(QStringLiteral("ToolBar128"));
    bar->setIconSize(QSize(16, 16));
    bar->setContentsMargins(1, 1, 1, 1);
    for (int id : kToolbarButtons) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(m_actions.at(id));
    }
    return bar;
}

// Null for an unknown id or a recent slot beyond the list. With no recent files, the first slot
// gives the disabled placeholder. A recent action's pointer holds only until the next rebuild.
QAction *CommandActions::Action(int commandId) const
{
    if (commandId >= CmdRecentFileFirst && commandId <= CmdRecentFileLast) {
        const int index = commandId - CmdRecentFileFirst;
        return index < m_recentActions.size() ? m_recentActions.at(index) : nullptr;
    }
    const auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

void CommandActions::SetRecentFiles(const QStringList &paths)
{
    if (paths == m_recentFiles && !m_recentActions.isEmpty())
        return;
    m_recentFiles = paths;
    RebuildRecentFiles();
}

void CommandActions::RebuildRecentFiles()
{
    // Paths set before the menus exist wait in m_recentFiles; CreateMenus calls here again at its
    // end.
    if (m_pFileMenu == nullptr)
        return;
    // Deleting a QAction also takes it out of its menu.
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    if (m_recentFiles.isEmpty()) {
        auto *placeholder = new QAction(QString::fromLatin1(kRecentFilePlaceholder), m_pFileMenu);
        placeholder->setEnabled(false);
        m_pFileMenu->insertAction(m_pRecentPlace, placeholder);
        m_recentActions << placeholder;
        return;
    }
    // The bound keeps ids within the recent range: the third path, i = 2, gets CmdRecentFileFirst
    // + 2.
    for (int i = 0; i < m_recentFiles.size() && i <= CmdRecentFileLast - CmdRecentFileFirst; ++i) {
        auto *action = new QAction(RecentFileList::MenuText(i, m_recentFiles.at(i)), m_pFileMenu);
        const int id = CmdRecentFileFirst + i;
        connect(action, &QAction::triggered, this, [this, id] { m_dispatch(id); });
        m_pFileMenu->insertAction(m_pRecentPlace, action);
        m_recentActions << action;
    }
}

void CommandActions::Update(const FrameState &state)
{
    m_state = state;
    for (const auto &[id, action] : m_actions)
        action->setEnabled(IsEnabled(RuleOf(id), state));
    // Skipped for an empty list, so the placeholder stays disabled. Real entries share the rule of
    // the first recent id.
    if (!m_recentFiles.isEmpty())
        for (QAction *action : m_recentActions)
            action->setEnabled(IsEnabled(RuleOf(CmdRecentFileFirst), state));
}
