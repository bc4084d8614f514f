/*
 * Builds a modeless dialog that shows a drawing widget, alone or beside a rich-text calculation in
 * a splitter, with save and close buttons below. The dialog deletes itself when closed, so a
 * caller's pointer to it is good only while it is open. saveDrawing asks the ChartServices file
 * chooser for a path that starts in the documents folder. It hands the drawing widget to
 * charts::saveChart and reports the outcome through the services' message sink, or through a
 * desktop dialog sink when the services carry none.
 */
#include "gui/windows/sitedrawingdialog.h"

#include "gui/charts/savechart.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/messagesink.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <optional>

namespace sp::gui::windows {

// Adding the drawing to the layout or to the splitter reparents it, so the dialog owns it from
// here on. Its object name and minimum size are set before either branch, so both layouts show it
// alike.
SiteDrawingDialog::SiteDrawingDialog(const QString& title, QWidget* drawing, const QString& calculation,
                                     const charts::ChartServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_drawing(drawing) {
    setObjectName(QStringLiteral("TSiteDrawing"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_drawing->setObjectName(QStringLiteral("SiteDrawing"));
    m_drawing->setMinimumSize(360, 420);
    // With no calculation no browser is made: m_calculation stays null, and calculation() reads
    // that as empty text.
    if (calculation.isEmpty()) {
        layout->addWidget(m_drawing, 1);
        resize(980, 640);
    } else {
        auto* split = new QSplitter(Qt::Horizontal, this);
        split->addWidget(m_drawing);
        m_calculation = new QTextBrowser(split);
        m_calculation->setObjectName(QStringLiteral("tb_jisuan"));
        m_calculation->setHtml(calculation);
        split->addWidget(m_calculation);
        split->setStretchFactor(0, 1);
        split->setStretchFactor(1, 1);
        layout->addWidget(split, 1);
        resize(1100, 660);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("保存图表…"), this);
    save->setObjectName(QStringLiteral("cbt_SaveChart"));
    row->addWidget(save);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("cbt_CloseChart"));
    row->addWidget(close);
    layout->addLayout(row);
    connect(save, &QPushButton::clicked, this, &SiteDrawingDialog::saveDrawing);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QString SiteDrawingDialog::calculation() const { return m_calculation ? m_calculation->toPlainText() : QString(); }

void SiteDrawingDialog::saveDrawing() {
    // Without a file service no path can be asked for, so the button does nothing.
    if (!m_services.files)
        return;
    const QString folder = m_services.documentsFolder;
    if (!folder.isEmpty())
        QDir().mkpath(folder); // the dialog opens where the documents are saved
    const QString name = QString::fromUtf8(charts::kChartFileName);
    const QString suggested = folder.isEmpty() ? name : QDir(folder).filePath(name);
    frame::DialogMessageSink desktop;
    // The local desktop sink lives only for this call and stands in when the services carry no
    // sink. The same sink serves both the file chooser and the message about the result.
    frame::MessageSink& messages = m_services.messages ? *m_services.messages : desktop;
    const std::optional<QString> path = frame::chooseSaveFile(*m_services.files, messages, this,
                                                              QStringLiteral("保存图表"), suggested,
                                                              QString::fromUtf8(charts::kChartFilters));
    if (!path)
        return;
    const charts::ChartSaveResult result = charts::saveChart(m_drawing, *path);
    if (!result.ok)
        messages.warn(this, result.error);
    else
        messages.inform(this, QStringLiteral("图表已保存：%1").arg(QDir::toNativeSeparators(*path)));
}

} // namespace sp::gui::windows
