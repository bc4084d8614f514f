#pragma once
// The launcher: one button per calculation module, one for the site designed pile by pile, and an
// exit button, under the menu "文件" of the project (new, open, save, save as, recent projects,
// exit). Each entry has at most one window at a time; closing the launcher ends the program and
// closes the windows with it, unless one of them is kept open.

#include "gui/project/siteholder.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QMenu;
class QMenuBar;
class QPushButton;

namespace sp::gui::app {

class ProjectController;

class LauncherWindow : public QWidget {
    Q_OBJECT
public:
    // Makes a new window of module 1, 2 or 3, or (kSiteEntry) the site window, parented to the
    // launcher; empty for an entry that has no window yet.
    using WindowFactory = std::function<QWidget*(int module, QWidget* parent)>;

    // The site designed pile by pile, after the three modules.
    static constexpr int kSiteEntry = kSiteWindow;

    explicit LauncherWindow(WindowFactory factory, QWidget* parent = nullptr);

    // The open window of a module (or of kSiteEntry), or null.
    QWidget* moduleWindow(int module) const;
    // The project the windows belong to; its services can be replaced in tests.
    ProjectController& project() const { return *m_project; }
    QMenuBar* menuBar() const { return m_menuBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void fillRecentMenu();
    void openModule(int module);

    WindowFactory m_factory;
    std::array<QPointer<QWidget>, 4> m_windows;
    ProjectController* m_project = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_recent = nullptr;
};

} // namespace sp::gui::app
