/*
 * Turns the engine's resistance bars into a Qt stacked bar chart. resistanceCategory and
 * resistanceTitle make the texts. buildResistanceChart fills a given chart and returns the series
 * and axes it created. ResistanceChartView builds a fresh chart on each setBars and hands it to
 * replaceChart. When bars.ok is false, the chart holds only a title saying there is nothing to
 * draw, and the returned series stay null.
 */
#include "gui/charts/resistancechartview.h"

#include "gui/charts/chartparts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace sp::gui::charts {

QString resistanceCategory(const sp::charts::ResistanceBar& bar) {
    // The end bar's label is used as the UTF-8 text it already is, while a layer's label is
    // wrapped as "第N层". The share goes on a second line under either.
    const QString name = bar.kind == sp::charts::ResistanceBar::Kind::End
                             ? QString::fromUtf8(bar.label)
                             : QStringLiteral("第%1层").arg(QString::fromStdString(bar.label));
    return name + QLatin1Char('\n') + QString::fromStdString(bar.shareText);
}

QString resistanceTitle(const sp::charts::ResistanceBars& bars) {
    QString title = QStringLiteral("各层侧阻与端阻");
    if (!bars.pile.empty())
        title += QStringLiteral("<br>") + QString::fromStdString(bars.pile).toHtmlEscaped();
    // Quk is printed to one decimal and the shares to two, for example "Quk = 1234.5 kN（侧阻
    // 65.79%，端阻 34.21%）". The pile name above this line is HTML-escaped because the title is rich
    // text.
    title += QStringLiteral("<br>Quk = %1 kN（侧阻 %2%，端阻 %3%）")
                 .arg(bars.quk, 0, 'f', 1)
                 .arg(bars.sideShare, 0, 'f', 2)
                 .arg(bars.endShare, 0, 'f', 2);
    return QStringLiteral("<center>%1</center>").arg(title);
}

ResistanceSeries buildResistanceChart(QChart* chart, const sp::charts::ResistanceBars& bars) {
    ResistanceSeries out;
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (!bars.ok) {
        chart->setTitle(QStringLiteral("没有可画的计算结果"));
        return out;
    }
    chart->setTitle(resistanceTitle(bars));

    // Two sets stacked, so that side and end bars differ in colour yet stand one per category.
    out.side = new QBarSet(QStringLiteral("侧阻 Qsrik"));
    out.end = new QBarSet(QStringLiteral("端阻 Qpk"));
    out.side->setColor(QColor(0x3a, 0x7c, 0xc8));
    out.end->setColor(QColor(0xd0, 0x8a, 0x2c));
    QStringList categories;
    double top = 0.0;
    for (const sp::charts::ResistanceBar& bar : bars.bars) {
        const bool end = bar.kind == sp::charts::ResistanceBar::Kind::End;
        *out.side << (end ? 0.0 : bar.value);
        *out.end << (end ? bar.value : 0.0);
        categories << resistanceCategory(bar);
        // top tracks the tallest bar so the value axis can be sized to it.
        top = std::max(top, bar.value);
    }
    out.bars = new QStackedBarSeries;
    out.bars->append(out.side);
    out.bars->append(out.end);
    out.bars->setLabelsVisible(true);
    out.bars->setLabelsFormat(QStringLiteral("@value"));
    out.bars->setLabelsPrecision(6);
    out.bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(out.bars);

    out.x = new QBarCategoryAxis;
    out.x->append(categories);
    out.y = new QValueAxis;
    out.y->setTitleText(QStringLiteral("kN"));
    // Ten percent of headroom goes above the tallest bar, so a top of 850 gives a range of 0 to
    // 935. With no bars or all zeros, the range falls back to 0 to 1 rather than an empty axis.
    out.y->setRange(0.0, top > 0.0 ? top * 1.1 : 1.0);
    out.y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(out.x, Qt::AlignBottom);
    chart->addAxis(out.y, Qt::AlignLeft);
    // This runs after the range is set and the axis is added, so the range is widened outward to
    // round tick values.
    out.y->applyNiceNumbers();
    out.bars->attachAxis(out.x);
    out.bars->attachAxis(out.y);
    return out;
}

ResistanceChartView::ResistanceChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(480, 320);
    // The view shows a chart from construction on, and m_series is filled by the same path as
    // every later call.
    setBars({});
}

void ResistanceChartView::setBars(const sp::charts::ResistanceBars& bars) {
    // A new chart is built each time instead of clearing the old one. m_series therefore refers
    // only to the series and axes of the chart just handed to replaceChart.
    auto* chart = new QChart;
    m_series = buildResistanceChart(chart, bars);
    replaceChart(this, chart);
}

} // namespace sp::gui::charts
