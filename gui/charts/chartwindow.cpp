/*
 * Keeps one chart widget at a time in a non-modal dialog, above a row holding the save and close
 * buttons, or shows a centred message label in its place. Each show method builds its view, copies
 * the dialog's title onto it and hands it to place. place deletes the previous chart, hides the
 * message and enables saving. showResistance, given a failed result, deletes the chart instead and
 * shows the message with saving off. saveChart asks through the services' file chooser and message
 * sink, falling back to desktop dialogs when no sink is given.
 */
#include "gui/charts/chartwindow.h"

#include "gui/charts/capacitychartview.h"
#include "gui/charts/designspacechartview.h"
#include "gui/charts/resistancechartview.h"
#include "gui/charts/savechart.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/messagesink.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace sp::gui::charts {

ChartWindow::ChartWindow(const ChartServices& services, QWidget* parent) : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("TChartWindow"));
    setModal(false);
    setWindowTitle(QStringLiteral("图表"));
    m_layout = new QVBoxLayout(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lb_ChartMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMinimumSize(480, 320);
    // Stretch factor 1 lets the message, or a chart inserted at index 0 by place, take all the
    // room above the button row.
    m_layout->addWidget(m_message, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_save = new QPushButton(QStringLiteral("保存图表…"), this);
    m_save->setObjectName(QStringLiteral("cbt_SaveChart"));
    // Saving starts disabled because there is nothing to write while only the message is shown.
    m_save->setEnabled(false);
    row->addWidget(m_save);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("cbt_CloseChart"));
    row->addWidget(close);
    m_layout->addLayout(row);

    connect(m_save, &QPushButton::clicked, this, &ChartWindow::saveChart);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(760, 520);
}

void ChartWindow::place(QWidget* chart) {
    // Deleting the old chart before inserting the new one leaves exactly one chart in the layout;
    // m_chart may be null here, which delete accepts.
    delete m_chart;
    m_chart = chart;
    m_message->hide();
    m_message->clear();
    m_layout->insertWidget(0, chart, 1);
    m_save->setEnabled(true);
}

void ChartWindow::showCapacity(const sp::charts::CapacityCurve& curve) {
    setWindowTitle(QStringLiteral("图表 — 承载力与嵌岩深度"));
    auto* view = new CapacityChartView(this);
    view->setObjectName(QStringLiteral("CapacityChart"));
    view->setCurve(curve);
    // The view copies the dialog's title set just above, so these two title calls must stay in
    // this order.
    view->setWindowTitle(windowTitle());
    place(view);
}

void ChartWindow::showResistance(const sp::charts::ResistanceBars& bars) {
    setWindowTitle(QStringLiteral("图表 — 各层侧阻与端阻"));
    if (!bars.ok) {
        delete m_chart;
        m_chart = nullptr;
        m_message->setText(QStringLiteral("还没有计算结果：请先按“计算”，再看各层侧阻与端阻。"));
        m_message->show();
        m_save->setEnabled(false);
        return;
    }
    auto* view = new ResistanceChartView(this);
    view->setObjectName(QStringLiteral("ResistanceChart"));
    view->setBars(bars);
    view->setWindowTitle(windowTitle());
    place(view);
}

DesignSpaceChartView* ChartWindow::showDesignSpace(sp::charts::DesignSpace space, const sp::optimise::ResultTable* table) {
    setWindowTitle(QStringLiteral("图表 — 设计空间"));
    // qobject_cast yields null when no chart is on view or when it is another kind, and only then
    // is a view built and its clicks forwarded as rowClicked; otherwise the existing view and its
    // connection are kept and simply given the new points.
    auto* view = qobject_cast<DesignSpaceChartView*>(m_chart);
    if (!view) {
        view = new DesignSpaceChartView(this);
        view->setObjectName(QStringLiteral("DesignSpaceChart"));
        connect(view, &DesignSpaceChartView::rowClicked, this, &ChartWindow::rowClicked);
        place(view);
    }
    view->setSpace(std::move(space), table);
    view->setWindowTitle(windowTitle());
    return view;
}

QString ChartWindow::message() const { return m_chart ? QString() : m_message->text(); }

void ChartWindow::saveChart() {
    // With no chart or no file chooser, nothing happens and no message is shown.
    if (!m_chart || !m_services.files)
        return;
    const QString folder = m_services.documentsFolder;
    if (!folder.isEmpty())
        QDir().mkpath(folder); // the dialog opens where the documents are saved, made if not there yet
    const QString suggested =
        folder.isEmpty() ? QString::fromUtf8(kChartFileName) : QDir(folder).filePath(QString::fromUtf8(kChartFileName));
    frame::DialogMessageSink desktop;
    // The local desktop sink lives only for this call and is used when the services give no sink.
    frame::MessageSink& messages = m_services.messages ? *m_services.messages : desktop;
    const std::optional<QString> path =
        frame::chooseSaveFile(*m_services.files, messages, this, QStringLiteral("保存图表"), suggested,
                              QString::fromUtf8(kChartFilters));
    if (!path)
        return;
    // The qualified name calls the free function from savechart.h, not this member of the same
    // name.
    const ChartSaveResult result = charts::saveChart(m_chart, *path);
    if (!result.ok)
        messages.warn(this, result.error);
    else
        messages.inform(this, QStringLiteral("图表已保存：%1").arg(QDir::toNativeSeparators(*path)));
}

} // namespace sp::gui::charts
