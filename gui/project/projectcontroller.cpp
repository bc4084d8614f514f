/*
 * Keeps one project across up to three module windows and one site window. Opening windows are
 * adopted and given any state kept from a closed window or a loaded file, and the project counts
 * as modified when the captured states differ from a snapshot taken at the last open or save,
 * where a state equal to a fresh window's counts as absent. Change reports start a zero-interval
 * single-shot timer, so a burst leads to one comparison, which updates titles, emits
 * modifiedChanged and starts or stops the periodic recovery copy. Saving checks a SHA-256 digest
 * of the file, and offerRecovery reads a left-over copy at start-up, guarded by a marker file.
 */
#include "gui/project/projectcontroller.h"

#include "gui/frame/documentsfolder.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/modulewindow.h"
#include "gui/frame/qttext.h"
#include "gui/project/siteholder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <filesystem>

namespace sp::gui::app {

using frame::q;

namespace {

// The recent list keeps at most this many paths, newest first.
constexpr int kRecentCount = 8;
const char* const kRecentKey = "recentProjects";
constexpr std::chrono::minutes kRecoveryInterval{1};

QString filters() {
    return QStringLiteral("SocketPile 项目 (*.sppile)");
}
QString extension() {
    return QString::fromLatin1(project::kExtension);
}
QString untitledName() {
    return QStringLiteral("未命名项目");
}

// A module as the launcher's buttons name it.
QString moduleName(int module) {
    // Modules 1 and 2 have names of their own; any other number, 3 included, gets the third name.
    switch (module) {
    case 1:
        return QStringLiteral("侧阻端阻综合计算(单层基岩)");
    case 2:
        return QStringLiteral("侧阻端阻分解计算(多层基岩)");
    default:
        return QStringLiteral("侧阻端阻综合计算(拓展研究)");
    }
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The name a project goes by: its file's name without ".sppile".
QString projectName(const QString& path) {
    // The suffix test ignores case, so "pier.SPPILE" gives "pier" as well as "pier.sppile".
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(extension(), Qt::CaseInsensitive))
        name.chop(extension().size());
    return name;
}

// What a file holds, to tell later whether someone else has written it since; empty when it
// cannot be read.
QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An unopenable file and a failed read both give an empty digest. Hex text is kept so the
    // digest can be written as one line of the recovery path file.
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

ProjectController::ProjectController(QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_dialogParent(dialogParent),
      m_defaultMessages(std::make_unique<frame::DialogMessageSink>()),
      m_defaultFiles(std::make_unique<frame::DialogFileChooser>()),
      m_settings(std::make_unique<QSettings>(QStringLiteral("SocketPile"), QStringLiteral("SocketPile"))) {
    // The message and file-chooser pointers start at the dialog-based objects this controller
    // owns.
    m_messages = m_defaultMessages.get();
    m_files = m_defaultFiles.get();
    // The windows report every change; what they hold is compared once the burst is over.
    m_update = new QTimer(this);
    m_update->setSingleShot(true);
    // Single-shot with zero interval: it fires once control returns to the event loop, after every
    // change signal already queued.
    m_update->setInterval(0);
    connect(m_update, &QTimer::timeout, this, &ProjectController::updateModified);
    m_recovery = new QTimer(this);
    // Repeating, created stopped; updateModified runs it only while the project is modified.
    m_recovery->setInterval(kRecoveryInterval);
    connect(m_recovery, &QTimer::timeout, this, &ProjectController::writeRecovery);
}

ProjectController::~ProjectController() = default;

void ProjectController::setSettingsFile(const QString& iniFile) {
    // The recent list is read from the settings store, so replacing the store means listeners must
    // read the list again.
    m_settings = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    emit recentProjectsChanged();
}

void ProjectController::setRecoveryInterval(std::chrono::milliseconds interval) {
    m_recovery->setInterval(interval);
}

void ProjectController::adopt(int module, frame::ModuleWindow* window) {
    // Module numbers 1 to 3 map to slots 0 to 2.
    const auto k = static_cast<std::size_t>(module - 1);
    // The blank state is taken only from the first window of a module, before anything is restored
    // into it, so every later window compares against the same fresh state.
    if (!m_blank.at(k))
        m_blank[k] = window->captureState(); // the window as it is made holds nothing worth keeping
    // State kept from a closed window of this module, or installed from a project, goes into the
    // new window.
    if (m_kept[k])
        window->restoreState(*m_kept[k]);
    m_windows[k] = window;
    addTitledWindow(window);
    connect(window, &frame::ModuleWindow::contentChanged, this, &ProjectController::scheduleUpdate);
    connect(window, &frame::ModuleWindow::closing, this, [this, k, window] {
        // Only the registered window keeps its state; a window that closes after another of its
        // module took the slot does not overwrite the kept state. The kept state still counts in
        // stateOf, so closing a window loses no changes.
        if (m_windows[k] == window) {
            m_kept[k] = window->captureState();
            m_windows[k] = nullptr;
        }
        scheduleUpdate();
    });
    scheduleUpdate();
}

void ProjectController::adoptSite(SiteHolder* window) {
    // The site window follows the same rules as the module windows above.
    if (!m_blankSite)
        m_blankSite = window->captureSite();
    if (m_keptSite)
        window->restoreSite(*m_keptSite);
    m_site = window;
    addTitledWindow(window);
    connect(window, &SiteHolder::contentChanged, this, &ProjectController::scheduleUpdate);
    connect(window, &SiteHolder::closing, this, [this, window] {
        if (m_site == window) {
            m_keptSite = window->captureSite();
            m_site = nullptr;
        }
        scheduleUpdate();
    });
    scheduleUpdate();
}

void ProjectController::addTitledWindow(QWidget* window) {
    // The window's own title is remembered so the project prefix can be rebuilt; entries whose
    // window was deleted are dropped in updateTitles.
    m_titled.emplace_back(window, window->windowTitle());
    window->setWindowTitle(title(m_titled.back().second));
}

QString ProjectController::name() const {
    return m_path.isEmpty() ? untitledName() : projectName(m_path);
}

std::optional<project::ModuleState> ProjectController::stateOf(int module) const {
    const auto k = static_cast<std::size_t>(module - 1);
    // An open window's live state wins over the kept one; a state equal to the blank one is
    // reported as absent, so a window opened and left untouched neither marks the project modified
    // nor goes into the file.
    std::optional<project::ModuleState> state = m_windows[k] ? m_windows[k]->captureState() : m_kept[k];
    if (state && m_blank[k] && *state == *m_blank[k])
        return std::nullopt;
    return state;
}

std::optional<project::SiteState> ProjectController::siteState() const {
    std::optional<project::SiteState> state = m_site ? m_site->captureSite() : m_keptSite;
    if (state && m_blankSite && *state == *m_blankSite)
        return std::nullopt;
    return state;
}

project::Project ProjectController::current() const {
    project::Project project;
    for (int module = 1; module <= 3; ++module)
        project.module(module) = stateOf(module);
    project.site = siteState();
    return project;
}

bool ProjectController::modified() {
    // The pending comparison runs at once, so the answer includes changes reported since the timer
    // was started.
    updateModified();
    return m_modified;
}

QString ProjectController::title(const QString& own) const {
    // An untitled, unmodified project leaves the title alone; otherwise it reads, for a file
    // pier.sppile, "pier* - own" while modified and "pier - own" once saved.
    if (m_path.isEmpty() && !m_modified)
        return own;
    return name() + (m_modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") + own;
}

void ProjectController::scheduleUpdate() {
    // While the timer is pending, the queued comparison already covers this change.
    if (!m_update->isActive())
        m_update->start();
}

void ProjectController::updateModified() {
    // A direct call cancels the queued comparison, since it does that work now.
    m_update->stop();
    // After finish() nothing is compared, so the recovery timer cannot start again during
    // shutdown.
    if (m_finished)
        return;
    // A project restored from a recovery copy stays modified, even if it equals its snapshot,
    // until it is written to a file.
    const bool modified = m_restoredUnsaved || current() != m_saved;
    const bool changed = modified != m_modified;
    m_modified = modified;
    if (modified) {
        // Started only when stopped, so continuous editing does not keep pushing the next recovery
        // copy back.
        if (!m_recovery->isActive())
            m_recovery->start();
    } else {
        m_recovery->stop();
        if (changed)
            removeRecovery(); // back to what the file holds: nothing to recover
    }
    updateTitles();
    if (changed)
        emit modifiedChanged(modified);
}

void ProjectController::updateTitles() {
    std::erase_if(m_titled, [](const auto& entry) { return entry.first.isNull(); });
    for (const auto& [window, own] : m_titled)
        window->setWindowTitle(title(own));
}

bool ProjectController::settleChanges() {
    if (!modified())
        return true;
    switch (messages().askToSave(dialogParent(), QStringLiteral("未保存的项目"),
                                 QStringLiteral("项目“%1”有未保存的更改，是否先保存？").arg(name()))) {
    case frame::SaveAnswer::Save:
        // A cancelled or failed save returns false, so the caller's action does not go on.
        return save();
    case frame::SaveAnswer::Discard:
        return true;
    case frame::SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool ProjectController::newProject() {
    if (!settleChanges())
        return false;
    // An empty project with no path closes every window; updateModified then finds the project
    // equal to its fresh snapshot.
    install({}, {});
    removeRecovery();
    updateModified();
    return true;
}

bool ProjectController::openProject() {
    const QString folder = frame::folderForDialog(documentsFolder());
    const std::optional<QString> chosen =
        m_files->openFileName(dialogParent(), QStringLiteral("打开项目"), folder, filters());
    return chosen && openProject(*chosen);
}

bool ProjectController::openProject(const QString& path) {
    // The file is read and checked whole before anything is asked or replaced.
    QByteArray digest = digestOf(path);
    // Read before settleChanges, so an unreadable file neither asks a question nor replaces the
    // open project.
    project::ReadResult read = project::loadProject(fsPath(path));
    if (!read.project) {
        warnUnreadable(path, read.error);
        return false;
    }
    if (!settleChanges())
        return false;
    // The answer may have written this very file (the open project opened again, or saved as
    // it): what opens is what the file holds now, never what it held before the question.
    if (digestOf(path) != digest) {
        // Both the digest and the contents are taken again, so the digest stays paired with what
        // is installed.
        digest = digestOf(path);
        read = project::loadProject(fsPath(path));
        if (!read.project) {
            warnUnreadable(path, read.error);
            return false;
        }
    }
    install(*read.project, QFileInfo(path).absoluteFilePath());
    // install clears the digest, so it is set afterwards, from the file as it was read.
    m_fileDigest = digest;
    removeRecovery();
    addRecent(m_path);
    updateModified();
    return true;
}

void ProjectController::warnUnreadable(const QString& path, const std::string& error) {
    messages().warn(dialogParent(), QStringLiteral("无法打开项目：%1\n%2").arg(native(path), q(error)));
}

bool ProjectController::openRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        messages().warn(m_dialogParent,
                        QStringLiteral("找不到项目文件：%1\n已从最近的项目中移除。").arg(native(path)));
        // A missing file is dropped from the recent list rather than offered again.
        removeRecent(path);
        return false;
    }
    return openProject(path);
}

bool ProjectController::save() {
    if (m_path.isEmpty())
        return saveAs();
    // Written by someone else since it was opened or saved here (another SocketPile, a copy put
    // over it): the older state the windows hold must not go over it.
    if (QFileInfo::exists(m_path) && digestOf(m_path) != m_fileDigest) {
        messages().warn(dialogParent(), QStringLiteral("项目文件在打开或上次保存之后已被改动：%1\n"
                                                       "为免覆盖较新的内容，请把项目另存为一个文件。")
                                            .arg(native(m_path)));
        // The current file is left alone; the engineer chooses another one.
        return saveAs();
    }
    return writeTo(m_path);
}

bool ProjectController::saveAs() {
    const QString folder = frame::folderForDialog(documentsFolder());
    const std::optional<QString> chosen = m_files->saveFileName(
        dialogParent(), QStringLiteral("项目另存为"), QDir(folder).filePath(name() + extension()), filters());
    if (!chosen)
        return false;
    QString path = *chosen;
    // A name chosen without the extension gets it, so "pier" becomes "pier.sppile".
    if (!path.endsWith(extension(), Qt::CaseInsensitive))
        path += extension();
    return writeTo(path);
}

bool ProjectController::writeTo(const QString& path) {
    // One snapshot is both written and kept as the saved state, so the comparison sees exactly
    // what the file holds.
    const project::Project project = current();
    const core::WriteResult written = project::saveProject(project, fsPath(path));
    // On failure the path, digest and saved state stay as they were.
    if (!written.ok) {
        messages().warn(dialogParent(),
                        QStringLiteral("无法保存项目：%1\n%2").arg(native(path), q(written.reason)));
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    // The digest of what was just written is what the next save checks the file against.
    m_fileDigest = digestOf(m_path);
    m_saved = project;
    m_restoredUnsaved = false;
    addRecent(m_path);
    updateModified();
    // updateModified removes the copy only when the modified flag changes; this also removes one
    // when the project was already unmodified before the save.
    if (!m_modified)
        removeRecovery();
    return true;
}

void ProjectController::install(const project::Project& project, const QString& path) {
    // Windows close before the kept states are set, so nothing their closing leaves behind
    // survives the new project.
    closeWindows();
    for (int module = 1; module <= 3; ++module)
        m_kept[static_cast<std::size_t>(module - 1)] = project.module(module);
    m_keptSite = project.site;
    m_path = path;
    // Cleared here; callers that read a file set the digest after install returns.
    m_fileDigest.clear();
    m_restoredUnsaved = false;
    // Only modules and a site present in the project get a window; without the callback everything
    // stays in the kept states.
    if (m_openWindow) {
        for (int module = 1; module <= 3; ++module)
            if (project.module(module))
                m_openWindow(module); // the launcher hands it to adopt(), which restores it
        if (project.site)
            m_openWindow(kSiteWindow); // and this one to adoptSite()
    }
    // The snapshot is taken after the windows restored their states, so a freshly installed
    // project compares as unmodified.
    m_saved = current();
}

void ProjectController::closeWindows() {
    for (QPointer<frame::ModuleWindow>& slot : m_windows) {
        QPointer<frame::ModuleWindow> window = slot;
        // The slot is cleared before closing, so the closing handler sees another window in the
        // slot and keeps no state.
        slot = nullptr;
        if (!window)
            continue;
        window->closeWithoutAsking();
        delete window.data(); // now, so that a window of the same module can open at once
    }
    if (QPointer<SiteHolder> site = m_site) {
        // Cleared first for the same reason as the module slots.
        m_site = nullptr;
        site->close();
        delete site.data();
    }
}

bool ProjectController::confirmClose() {
    // One question for everything unsaved: the project, and the pages of every open window.
    QStringList unsaved;
    if (modified())
        unsaved << QStringLiteral("项目“%1”").arg(name());
    std::vector<QPointer<frame::ModuleWindow>> pages;
    for (int module = 1; module <= 3; ++module) {
        frame::ModuleWindow* window = m_windows[static_cast<std::size_t>(module - 1)];
        // Each module window with unsaved calculation results adds a line to the question.
        if (window && window->holdsUnsavedPiles()) {
            pages.emplace_back(window);
            unsaved << QStringLiteral("“%1”的计算结果").arg(moduleName(module));
        }
    }
    if (unsaved.isEmpty())
        return true;
    const frame::SaveAnswer answer = messages().askToSave(
        dialogParent(), QStringLiteral("退出"),
        QStringLiteral("以下内容尚未保存：\n%1\n是否保存后退出？").arg(unsaved.join(QLatin1Char('\n'))));
    // Cancel returns false and keeps the program open; Discard closes without saving.
    if (answer != frame::SaveAnswer::Save)
        return answer == frame::SaveAnswer::Discard;
    // The pages first: the project then records them as saved.
    for (const QPointer<frame::ModuleWindow>& window : pages)
        if (window && !window->saveUnsavedPages())
            return false;
    // Saving the pages may have changed the project, so modified() compares again before deciding
    // to save.
    return !modified() || save();
}

void ProjectController::finish() {
    // Setting this stops every later comparison and recovery write; the timers are stopped and the
    // copy removed because a finished session leaves nothing to recover.
    m_finished = true;
    m_update->stop();
    m_recovery->stop();
    removeRecovery();
}

QStringList ProjectController::recentProjects() const {
    return settings().value(QString::fromLatin1(kRecentKey)).toStringList();
}

void ProjectController::addRecent(const QString& path) {
    QStringList list = recentProjects();
    // A path already in the list moves to the front instead of appearing twice; a ninth path
    // pushes the oldest out.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecentCount)
        list.removeLast();
    settings().setValue(QString::fromLatin1(kRecentKey), list);
    // Synced at once, so another instance or a crash still sees the list.
    settings().sync();
    emit recentProjectsChanged();
}

void ProjectController::removeRecent(const QString& path) {
    QStringList list = recentProjects();
    list.removeAll(path);
    settings().setValue(QString::fromLatin1(kRecentKey), list);
    settings().sync();
    emit recentProjectsChanged();
}

QWidget* ProjectController::dialogParent() const {
    // Over the window the engineer works in (Ctrl+S in a module window), else the launcher.
    QWidget* active = QApplication::activeWindow();
    return active ? active : m_dialogParent;
}

QString ProjectController::documentsFolder() const {
    return frame::documentsFolder(m_documentsFolder);
}

QString ProjectController::recoveryFolder() const {
    // An empty folder setting falls back to the platform's application data location.
    return m_recoveryFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                      : m_recoveryFolder;
}

QString ProjectController::recoveryFile() const {
    return QDir(recoveryFolder()).filePath(QStringLiteral("recovery.sppile"));
}

QString ProjectController::recoveryPathFile() const {
    return QDir(recoveryFolder()).filePath(QStringLiteral("recovery-path.txt"));
}

void ProjectController::removeRecovery() {
    QFile::remove(recoveryFile());
    QFile::remove(recoveryPathFile());
}

void ProjectController::writeRecovery() {
    // Nothing is written after finish() or while the project matches its file; modified() also
    // runs any pending comparison first.
    if (m_finished || !modified())
        return;
    if (!QDir().mkpath(recoveryFolder())) {
        qWarning("recovery copy not written: the folder %s cannot be made", qPrintable(recoveryFolder()));
        return;
    }
    const core::WriteResult written = project::saveProject(current(), fsPath(recoveryFile()));
    if (!written.ok) {
        qWarning("recovery copy not written: %s (%s)", written.path.c_str(), written.reason.c_str());
        return;
    }
    // An untitled project has no path file, so a recovery offers it under the untitled name.
    if (m_path.isEmpty()) {
        QFile::remove(recoveryPathFile());
        return;
    }
    // QSaveFile replaces the old path file only on commit, so a failed write leaves the previous
    // one whole.
    QSaveFile file(recoveryPathFile());
    // The path, then what its file held when last opened or saved here.
    const QByteArray text = m_path.toUtf8() + '\n' + m_fileDigest;
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit())
        qWarning("recovery copy's project path not written: %s", qPrintable(file.errorString()));
}

bool ProjectController::offerRecovery() {
    const QString copy = recoveryFile();
    // Left while the copy was being read: that reading ended the program, and would again at
    // every start.
    const QString reading = QDir(recoveryFolder()).filePath(QStringLiteral("recovery-reading.txt"));
    // The marker is looked for before anything else touches it.
    const bool crashedReading = QFileInfo::exists(reading);
    if (!QFileInfo::exists(copy)) {
        // A marker without a copy is left over with nothing to guard; it is removed.
        QFile::remove(reading);
        return false;
    }
    QString original;
    QByteArray originalDigest; // none in a copy from an older version: the file counts as changed
    QFile pathFile(recoveryPathFile());
    if (pathFile.open(QIODevice::ReadOnly)) {
        // Line one is the path, line two the digest; a missing line gives an empty value.
        const QList<QByteArray> lines = pathFile.readAll().split('\n');
        original = QString::fromUtf8(lines.value(0)).trimmed();
        originalDigest = lines.value(1).trimmed();
    }
    pathFile.close();

    // Kept beside, under a name of its own, for whoever wants to look at it; never read again.
    const auto setAside = [&](const QString& why) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside =
            QDir(recoveryFolder()).filePath(QStringLiteral("recovery-%1.sppile.broken").arg(stamp));
        // A name already taken gets a counter, -2, -3 and so on, after the stamp.
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = QDir(recoveryFolder())
                        .filePath(QStringLiteral("recovery-%1-%2.sppile.broken").arg(stamp).arg(n));
        // If the copy cannot be moved it is deleted, so it is not offered again, and the message
        // says nowhere it went.
        if (!QFile::rename(copy, aside)) {
            QFile::remove(copy);
            aside.clear();
        }
        QFile::remove(recoveryPathFile());
        QFile::remove(reading);
        messages().warn(m_dialogParent,
                        QStringLiteral("上次留下的恢复副本无法读取%1。\n%2")
                            .arg(aside.isEmpty() ? QString() : QStringLiteral("，已移到 ") + native(aside), why));
    };
    if (crashedReading) {
        // A copy whose reading ended the program is not read a second time.
        setAside(QStringLiteral("上次启动时程序在读取它的过程中意外结束。"));
        return false;
    }
    QFile marker(reading);
    // The marker exists only while loadProject runs; if the reading ends the program, the marker
    // is still there at the next start.
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
    const project::ReadResult read = project::loadProject(fsPath(copy));
    QFile::remove(reading);
    if (!read.project) {
        setAside(q(read.error));
        return false;
    }
    // The question names the original file's project, or the untitled name when the copy had no
    // path.
    const QString shown = original.isEmpty() ? untitledName() : projectName(original);
    if (!messages().askToRecover(
            m_dialogParent, QStringLiteral("恢复项目"),
            QStringLiteral("程序上次没有正常退出。是否恢复项目“%1”未保存的更改？").arg(shown))) {
        // Declining removes the copy and its path file, so the next start asks nothing.
        removeRecovery();
        return false;
    }
    // The original path may be empty, leaving the recovered project untitled.
    install(*read.project, original);
    m_fileDigest = originalDigest; // a save checks that nobody wrote the file since
    m_restoredUnsaved = true;      // unsaved until the engineer saves it
    updateModified();
    return true;
}

} // namespace sp::gui::app
