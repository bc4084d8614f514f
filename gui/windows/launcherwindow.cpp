/*
 * Builds the launcher: a fixed-size window with a 文件 menu and five buttons, four that open windows
 * 1 to 4 and one that closes the program. Each of these windows has one QPointer slot. openModule
 * fills a slot from the factory only while it is empty and hands the new window to the
 * ProjectController (adopt or adoptSite) before showing it. The slot empties itself when the
 * window is deleted on close. The menu's actions call the controller, which reaches back through
 * the window opener to open windows itself, and closing the launcher asks the controller before
 * closing every open window.
 */
#include "gui/windows/launcherwindow.h"

#include "gui/frame/modulewindow.h"
#include "gui/project/projectcontroller.h"
#include "gui/project/siteholder.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace sp::gui::app {

namespace {

// Size below the menu bar; the constructor adds the bar's height to kHeight.
constexpr int kWidth = 230;
constexpr int kHeight = 512;

QPushButton* roundedButton(QWidget* parent, const char* name, const QString& text, const QString& colour, int size) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #7aa7d9; border-radius: 30px; background: "
                                    "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dceaf8); "
                                    "color: %1; font-size: %2px; }"
                                    "QPushButton:pressed { background: #c4dcf4; }")
                         .arg(colour)
                         .arg(size));
    return b;
}

} // namespace

LauncherWindow::LauncherWindow(WindowFactory factory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_factory(std::move(factory)) {
    setObjectName(QStringLiteral("TPELM_FRM_DURK0"));
    setWindowTitle(QStringLiteral("嵌岩桩承载力计算(DBJ52/T088-2018)"));
    m_project = new ProjectController(this, this);
    // The controller opens windows by the same path as the buttons, and gets the existing window
    // when one is already open. For a window that is not a ModuleWindow, such as the site window,
    // the cast gives null.
    m_project->setWindowOpener([this](int module) {
        openModule(module);
        return qobject_cast<frame::ModuleWindow*>(moduleWindow(module));
    });
    m_project->addTitledWindow(this);
    // The menu bar takes the top; the window grows by its height and the rest moves down under it.
    buildMenu();
    // With a menu bar 22 px high, for example, the window becomes 230 × 534 and the title and
    // every button sit 22 px lower.
    const int top = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, kWidth, top);
    setFixedSize(kWidth, kHeight + top);

    auto* title = new QLabel(QStringLiteral("贵州桩基规程"), this);
    title->setObjectName(QStringLiteral("lb_biaoti"));
    title->setGeometry(0, top, kWidth, 55);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 24px; font-weight: bold; }"));

    const QString lineBreak = QStringLiteral("\r\n");
    struct ButtonLook {
        const char* name;
        QString text;
        QString colour;
        int size;
        int y;
    };
    const ButtonLook looks[] = {
        {"cbt_Gongshi1", QStringLiteral("侧阻端阻综合计算") + lineBreak + QStringLiteral("(单层基岩)"),
         QStringLiteral("darkgreen"), 16, 54},
        {"cbt_Gongshi2", QStringLiteral("侧阻端阻分解计算") + lineBreak + QStringLiteral("(多层基岩)"),
         QStringLiteral("blue"), 16, 144},
        {"cbt_Gongshi3", QStringLiteral("侧阻端阻综合计算") + lineBreak + QStringLiteral("(拓展研究)"),
         QStringLiteral("red"), 16, 234},
        {"cbt_zhuzhuangsheji", QStringLiteral("逐桩设计") + lineBreak + QStringLiteral("（一桩一孔）"),
         QStringLiteral("saddlebrown"), 16, 324},
        {"cbt_guanbi", QStringLiteral("退  出"), QStringLiteral("black"), 24, 414},
    };
    // Buttons are 80 px high and 90 px apart, so the exit button at 414 ends at 494, inside the
    // 512 px under the menu. k is captured by value, so the first four buttons open windows 1 to
    // 4.
    for (int k = 0; k < 5; ++k) {
        const ButtonLook& s = looks[k];
        QPushButton* b = roundedButton(this, s.name, s.text, s.colour, s.size);
        b->setGeometry(40, top + s.y, 150, 80);
        if (k < 4)
            connect(b, &QPushButton::clicked, this, [this, k] { openModule(k + 1); });
        else
            connect(b, &QPushButton::clicked, this, &QWidget::close);
    }

    // rect() starts at 0,0, so this puts the window's centre on the centre of the screen's
    // available area. With no screen the window stays where Qt placed it.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// at() throws std::out_of_range for a module outside the slots. A closed window gives null,
// because its QPointer was cleared when the window was deleted.
QWidget* LauncherWindow::moduleWindow(int module) const { return m_windows.at(module - 1).data(); }

void LauncherWindow::buildMenu() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menuBar->setNativeMenuBar(false); // inside the window, whose height allows for it
    QMenu* file = m_menuBar->addMenu(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("menu_wenjian"));
    const auto add = [this, file](const char* name, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = file->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        // Actions with no shortcut, such as 新建项目, get an empty key sequence here.
        addAction(action); // the shortcut works while the menu is closed
        return action;
    };
    add("act_xinjianxiangmu", QStringLiteral("新建项目"), {}, [this] { m_project->newProject(); });
    add("act_dakaixiangmu", QStringLiteral("打开项目…"), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { m_project->openProject(); });
    QAction* save = add("act_baocunxiangmu", QStringLiteral("保存项目"), QKeySequence(Qt::CTRL | Qt::Key_S),
                        [this] { m_project->save(); });
    // Ctrl+S saves the project from every window of the program and every layer.
    save->setShortcutContext(Qt::ApplicationShortcut);
    add("act_lingcunxiangmu", QStringLiteral("项目另存为…"), {}, [this] { m_project->saveAs(); });
    m_recent = file->addMenu(QStringLiteral("最近的项目"));
    m_recent->setObjectName(QStringLiteral("menu_zuijinxiangmu"));
    connect(m_project, &ProjectController::recentProjectsChanged, this, &LauncherWindow::fillRecentMenu);
    fillRecentMenu();
    file->addSeparator();
    add("act_tuichu", QStringLiteral("退出"), {}, [this] { close(); });
}

// One entry per recent project, most recent first, numbered for the keyboard.
void LauncherWindow::fillRecentMenu() {
    m_recent->clear();
    const QStringList paths = m_project->recentProjects();
    // The path is captured by value, so each entry opens the path it shows even after the list is
    // rebuilt.
    for (int k = 0; k < paths.size(); ++k) {
        const QString path = paths[k];
        QAction* action = m_recent->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(QDir::toNativeSeparators(path)));
        connect(action, &QAction::triggered, this, [this, path] { m_project->openRecent(path); });
    }
    m_recent->setEnabled(!paths.isEmpty());
}

void LauncherWindow::openModule(int module) {
    QPointer<QWidget>& slot = m_windows.at(module - 1);
    if (slot)
        return; // the open window is neither raised nor focused
    // With no factory, or a factory that gives null, the slot stays empty, so a later click tries
    // again.
    QWidget* window = m_factory ? m_factory(module, this) : nullptr;
    if (!window)
        return;
    // Deleting on close is what clears the slot, so the next open makes a fresh window, which the
    // project fills from the state it kept.
    window->setAttribute(Qt::WA_DeleteOnClose);
    slot = window;
    if (auto* moduleWindow = qobject_cast<frame::ModuleWindow*>(window))
        m_project->adopt(module, moduleWindow); // the module's piles come back from the project
    else if (auto* site = qobject_cast<SiteHolder*>(window))
        m_project->adoptSite(site); // so do the site's tables and design
    window->show();
}

void LauncherWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient spans the full height, menu bar area included.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(30, 144, 255)); // dodger blue
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);
}

// One question about everything unsaved, the project's changes and the windows' pages; "取消" or
// a save that fails keeps the launcher, and the program with it, open. The module windows then
// close without asking again.
void LauncherWindow::closeEvent(QCloseEvent* event) {
    if (!m_project->confirmClose()) {
        event->ignore();
        return;
    }
    for (const QPointer<QWidget>& window : m_windows) {
        // Module windows close without asking, since confirmClose already asked. Any other window,
        // such as the site window, is asked to close. A refusal keeps the launcher open, but
        // windows in earlier slots have already closed.
        if (auto* moduleWindow = qobject_cast<frame::ModuleWindow*>(window.data())) {
            moduleWindow->closeWithoutAsking();
        } else if (window && !window->close()) {
            event->ignore();
            return;
        }
    }
    // Reached only once every open window has closed. The controller then drops the recovery copy.
    m_project->finish();
    event->accept();
}

} // namespace sp::gui::app
