/*
 * Writes the PDF books of the calc and design commands. Both entry points note on err when there
 * is no pile and return 0 without a file. Otherwise they build the book and render it through Qt;
 * a build without SOCKETPILE_CLI_PDF instead reports that it has no PDF output and returns 1.
 * Rendering reuses a running Qt application or makes a short-lived offscreen one. The bytes then
 * go through a SafeFileWriter, whose result is reported on err and gives the exit status.
 */
#include "bookoutput.h"

#include "outputfiles.h"

#include "engine/charts/capacityfigure.h"
#include "engine/report/handinassembly.h"

#ifdef SOCKETPILE_CLI_PDF
#include "engine/site/sitebook.h"
#include "gui/handin/bookrenderer.h"

#include <QGuiApplication>

#include <cstdio>
#endif

#include <memory>
#include <ostream>
#include <string_view>

namespace sp::cli {

namespace {

#ifdef SOCKETPILE_CLI_PDF
// Qt's notes on the way (the offscreen platform's, a missing runtime folder) are not the command's
// to print; only what stops Qt is.
void keepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Every lesser message is dropped without a word.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "socketpile-cli: %s\n", message.toLocal8Bit().constData());
}

// Qt's PDF writer finds its fonts through a QGuiApplication. The command makes one only here, on
// the offscreen platform, so that it needs no display and the other commands never start Qt.
QByteArray renderBook(const handin::HandInBook& book) {
    // Qt allows one application object per process, so one that is already running, in a GUI or a
    // benchmark, is used as it stands.
    if (QCoreApplication::instance())
        return gui::handin::pdfOf(book);
    // The handler goes in before the application is made, so that notes printed at start-up are
    // caught too; the previous handler is put back afterwards.
    const QtMessageHandler previous = qInstallMessageHandler(keepQtQuiet);
    char name[] = "socketpile-cli";
    char option[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {name, option, platform, nullptr};
    int argc = 3;
    QByteArray bytes;
    {
        // The inner scope destroys the application before the handler is restored, so notes
        // printed at shutdown are caught as well.
        const QGuiApplication application(argc, argv);
        bytes = gui::handin::pdfOf(book);
    }
    qInstallMessageHandler(previous);
    return bytes;
}

int writeRendered(const handin::HandInBook& book, const std::string& path, std::ostream& err) {
    const QByteArray bytes = renderBook(book);
    const std::unique_ptr<core::SafeFileWriter> writer = openTarget(path);
    // Empty bytes count as a failed drawing. The file is committed only when the append succeeds.
    if (bytes.isEmpty())
        writer->failWith("the book could not be drawn as PDF");
    else if (writer->append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        writer->commit();
    return reported(writer->result(), err);
}
#else
int noPdf(const std::string& path, std::ostream& err) {
    err << "socketpile-cli: cannot write " << targetName(path) << ": this build of socketpile-cli has no PDF output\n";
    return 1;
}
#endif

} // namespace

int writeBookPdf(const report::ReportDocuments& documents, const handin::TitleBlock& title, const std::string& path,
                 std::ostream& err) {
    // Having no pile is not an error: the command prints a note and still exits with 0.
    if (documents.pileRegister().count() == 0) {
        err << "socketpile-cli: no pile to write; " << targetName(path) << " not written\n";
        return 0;
    }
#ifdef SOCKETPILE_CLI_PDF
    return writeRendered(charts::bookWithFigures(documents, title, report::programLine(SOCKETPILE_VERSION)), path, err);
#else
    (void)title;
    return noPdf(path, err);
#endif
}

int writeSiteBookPdf(const site::Site& site, const std::vector<site::Design>& designs, const site::Settings& settings,
                     const core::Moment& at, const std::string& path, std::ostream& err) {
    if (site.piles.empty()) {
        err << "socketpile-cli: no pile to write; " << targetName(path) << " not written\n";
        return 0;
    }
#ifdef SOCKETPILE_CLI_PDF
    handin::HandInBook book = site::siteBook(site, designs, settings, handin::TitleBlock{}, at);
    book.programLine = report::programLine(SOCKETPILE_VERSION);
    return writeRendered(book, path, err);
#else
    (void)designs;
    (void)settings;
    (void)at;
    return noPdf(path, err);
#endif
}

} // namespace sp::cli
