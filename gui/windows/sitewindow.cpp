/*
 * Runs the site window: two editable grids for boreholes and piles, a settings panel, a fault list
 * and the pile-length table of a design. Editing any input clears a finished design. design()
 * reads the grids and settings into a site and either lists the faults or starts a Run, whose
 * jthread designs the piles while a timer polls its progress. finishRun moves a completed result
 * into m_site, m_designs and m_designedAt and fills the table, from which piles open as drawing
 * dialogs and the table, a text page and a PDF book are exported. captureSite and restoreSite
 * carry the grids, settings and results through a project; a restored design is computed again,
 * and the project's stored results stand in for it while that runs.
 */
#include "gui/windows/sitewindow.h"

#include "engine/site/sitedrawings.h"
#include "engine/core/numbers.h"
#include "engine/core/tables.h"
#include "engine/core/text.h"
#include "engine/core/textfile.h"
#include "engine/export/sheetfiles.h"
#include "engine/module2/module2settings.h"
#include "engine/project/sitegrids.h"
#include "engine/project/sitesettings.h"
#include "engine/report/handinpieces.h"
#include "engine/report/handinassembly.h"
#include "engine/site/sitebook.h"
#include "engine/site/sitetables.h"
#include "gui/charts/chartwindow.h"
#include "gui/charts/drawingview.h"
#include "gui/frame/booknames.h"
#include "gui/frame/documentsfolder.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/qttext.h"
#include "gui/frame/savemessages.h"
#include "gui/frame/tableexport.h"
#include "gui/frame/widgetcolours.h"
#include "gui/handin/bookrenderer.h"
#include "gui/handin/richtext.h"
#include "gui/windows/sitedrawingdialog.h"
#include "gui/windows/sitegrid.h"
#include "gui/windows/sitetablemodel.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <stop_token>
#include <thread>

namespace sp::gui::windows {

using frame::q;

namespace {

// The interval of the progress poll: pollRun runs this often while a design runs.
constexpr int kPollMs = 40;
// Text colours for the settings fields and the status line.
constexpr core::Colour kBlack = 0xFF000000;
constexpr core::Colour kRed = 0xFFFF0000;

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(28);
    // Wide enough for the button's text plus 24 pixels, so a longer label is not clipped.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 24);
    return b;
}

QLineEdit* numberField(QWidget* parent, const char* name, int width) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFixedWidth(width);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QComboBox* listField(QWidget* parent, const char* name, const std::vector<std::string>& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const std::string& item : items)
        box->addItem(q(item));
    return box;
}

// Item texts from an index function, so a list's position equals the engine's index. showSettings
// relies on this when it sets grade and process by position.
std::vector<std::string> itemsOf(int count, const char* (*item)(int)) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(item(i));
    return items;
}

// A typed figure as a settings file would give it: a number where the text is one, else the text
// itself, which the settings' reader refuses with the key's name.
nlohmann::json figure(const QLineEdit* field) {
    const std::string text = field->text().trimmed().toStdString();
    const std::optional<double> value = core::readStrict(text);
    if (!value || !std::isfinite(*value))
        return text;
    // A whole number as one, so that a message quotes "0" as it was typed, not "0.0".
    if (std::trunc(*value) == *value && std::fabs(*value) < 1e15)
        return static_cast<long long>(*value);
    return *value;
}

std::string numberText(double value) { return core::generalText(value); }

// Where a fault is and what it is, as the list shows it.
QString faultText(const site::SiteError& e) {
    const QString file = q(e.file());
    const QString what = q(e.what());
    // Four shapes, chosen by what the error carries. With no positive row, the text is the file
    // and the message, with the column added when there is one. With a positive row, "第 n 行" is
    // added, with or without the column.
    if (e.row() <= 0)
        return e.column().empty() ? QStringLiteral("%1：%2").arg(file, what)
                                  : QStringLiteral("%1，“%2”列：%3").arg(file, q(e.column()), what);
    if (e.column().empty())
        return QStringLiteral("%1 第 %2 行：%3").arg(file).arg(e.row()).arg(what);
    return QStringLiteral("%1 第 %2 行，“%3”列：%4").arg(file).arg(e.row()).arg(q(e.column()), what);
}

} // namespace

// A design on its worker thread. The thread is the last member, so that it is stopped and joined
// before anything it works on goes.
struct SiteWindow::Run {
    site::Site site;
    site::Settings settings;
    // The time text for the summary and the project. For a restored design it is the time the
    // project recorded.
    QString designedAt;
    // The results a restored project held, kept for the project while it designs again.
    std::optional<std::vector<site::Design>> restoring;
    // Written only by the worker; read after finished is set and the worker has been joined.
    std::vector<site::Design> designs;
    // The message of an exception from designSite; empty when it did not throw.
    std::string failure;
    // Piles finished so far, stored by the worker's progress callback and read by each poll.
    std::atomic<std::size_t> done{0};
    // The worker's last store, made after designs or failure are set, so a poll that sees it can
    // take the run down.
    std::atomic<bool> finished{false};
    // Asked to stop by cancel, restore, close or the destructor; designSite receives its token.
    std::stop_source stop;
    std::jthread worker;
    // A window that goes while its design runs waits only for the piles in hand.
    ~Run() { stop.request_stop(); }
};

// The grids and their views are made in buildInputs and the result model in buildResults. The
// header rows, the settings display and clearDesign below can therefore only run after both.
SiteWindow::SiteWindow(QWidget* parent) : app::SiteHolder(parent) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("TSiteWindow"));
    setWindowTitle(QStringLiteral("逐桩设计（一桩一孔）"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("sp_zhuzhuang"));
    split->setChildrenCollapsible(false);
    auto* inputs = new QWidget(split);
    buildInputs(inputs);
    split->addWidget(inputs);

    m_faults = new QListWidget(split);
    m_faults->setObjectName(QStringLiteral("lst_cuowu"));
    m_faults->setMinimumHeight(44);
    m_faults->setToolTip(QStringLiteral("双击一条错误，转到表中的那一格"));
    split->addWidget(m_faults);
    split->addWidget(buildResults(split));
    split->setStretchFactor(0, 5);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 6);
    split->setSizes({300, 64, 330});
    layout->addWidget(split, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lb_xingxi"));
    m_status->setMinimumHeight(20);
    layout->addWidget(m_status);
    setStatus(QStringLiteral("导入或粘贴钻孔和桩位，再按“设计”。"));

    // The poll runs only while a design does: startRun starts it, and finishRun, restoreSite and
    // closeEvent stop it.
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &SiteWindow::pollRun);
    // The located faults come first in the list, so list row k is m_faultPlaces[k]; plain texts
    // after them fall outside it and are ignored. A fault goes to the borehole grid when its file
    // matches that grid's name and to the pile grid otherwise. Faults with no positive row lead
    // nowhere.
    connect(m_faults, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int k = m_faults->row(item);
        if (k < 0 || static_cast<std::size_t>(k) >= m_faultPlaces.size())
            return;
        const site::SiteError& e = m_faultPlaces[static_cast<std::size_t>(k)];
        SiteGridView* view = q(e.file()) == gridName(Grid::Boreholes) ? m_boreholesView : m_pilesView;
        if (e.row() > 0)
            view->showCell(e.row(), q(e.column()));
    });

    // A new table starts from its header row, every column named.
    m_boreholes->setRows({site::boreholeColumnNames()});
    m_piles->setRows({site::pileColumnNames()});
    // The list shows only once listFaults puts something in it.
    m_faults->hide();
    showSettings(m_settings);
    connectSettings();
    setInputsEnabled(true);
    // clearDesign disables the four result buttons until a design finishes.
    clearDesign();

    const QSize design(1360, 740);
    const QScreen* screen = this->screen();
    // The design size, shrunk to fit the screen's free area with 30 pixels of height to spare.
    resize(screen ? design.boundedTo(screen->availableSize() - QSize(0, 30)) : design);
}

SiteWindow::~SiteWindow() = default;

void SiteWindow::buildInputs(QWidget* area) {
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* grids = new QSplitter(Qt::Horizontal, area);
    grids->setChildrenCollapsible(false);
    // Builds one panel and hands its label, model, view and import button back through the
    // reference parameters, so both grids share one layout. Models are children of the window and
    // views children of the panel. Each model's edited signal clears any design.
    const auto gridPanel = [&](Grid grid, const char* buttonName, const QString& caption, const QString& buttonText,
                               QLabel*& fileLabel, SiteGridModel*& model, SiteGridView*& view, QPushButton*& import) {
        auto* panel = new QWidget(grids);
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        auto* head = new QHBoxLayout;
        auto* title = new QLabel(caption, panel);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        head->addWidget(title);
        fileLabel = new QLabel(panel);
        fileLabel->setObjectName(grid == Grid::Boreholes ? QStringLiteral("lb_zkwenjian") : QStringLiteral("lb_zwwenjian"));
        fileLabel->setStyleSheet(QStringLiteral("color: #555;"));
        head->addWidget(fileLabel, 1);
        import = button(panel, buttonName, buttonText);
        head->addWidget(import);
        v->addLayout(head);
        model = new SiteGridModel(this);
        view = new SiteGridView(model, panel);
        view->setObjectName(grid == Grid::Boreholes ? QStringLiteral("tv_zuankong") : QStringLiteral("tv_zhuangwei"));
        v->addWidget(view, 1);
        grids->addWidget(panel);
        connect(model, &SiteGridModel::edited, this, &SiteWindow::inputsEdited);
    };
    gridPanel(Grid::Boreholes, "cbt_daoruzuankong", QStringLiteral("钻孔"), QStringLiteral("导入钻孔…"),
              m_boreholesFileLabel, m_boreholes, m_boreholesView, m_importBoreholes);
    gridPanel(Grid::Piles, "cbt_daoruzhuangwei", QStringLiteral("桩位"), QStringLiteral("导入桩位…"), m_pilesFileLabel,
              m_piles, m_pilesView, m_importPiles);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 2);
    row->addWidget(grids, 1);
    row->addWidget(buildSettings(area));

    // Both import buttons ask the same way: a CSV or XLSX file, starting in the documents folder.
    const auto ask = [this](const QString& caption) {
        return m_services.files().openFileName(this, caption, frame::folderForDialog(m_services.documentsFolder()),
                                               QStringLiteral("表格 (*.csv *.xlsx);;CSV (*.csv);;Excel 工作簿 (*.xlsx)"));
    };
    connect(m_importBoreholes, &QPushButton::clicked, this, [this, ask] {
        if (const std::optional<QString> path = ask(QStringLiteral("导入钻孔")))
            importBoreholes(*path);
    });
    connect(m_importPiles, &QPushButton::clicked, this, [this, ask] {
        if (const std::optional<QString> path = ask(QStringLiteral("导入桩位")))
            importPiles(*path);
    });
}

QWidget* SiteWindow::buildSettings(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("设计参数"), parent);
    box->setObjectName(QStringLiteral("gb_shejicanshu"));
    m_settingsBox = box;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Each call fills the next grid row: the label in column 0, the field in column 1, and the
    // unit in column 2 when given.
    const auto add = [&](const char* name, const QString& label, QWidget* field, const QString& unit = {}) {
        auto* l = new QLabel(label, box);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, box), row, 2);
        ++row;
    };
    m_importSettings = button(box, "cbt_daorushezhi", QStringLiteral("导入设置…"));
    grid->addWidget(m_importSettings, row++, 0, 1, 3, Qt::AlignRight);

    // The list positions are what readSettings and showSettings map: 1 is zeta and 0 is C1C2.
    m_method = listField(box, "cbb_jisuanfangfa", {"分解计算 C1、C2（多层基岩）", "综合计算 ζr（单层基岩）"});
    m_method->setToolTip(QStringLiteral("C1、C2：嵌岩段每层一行，按多层基岩的规则；ζr：按单层基岩的综合系数"));
    add("lb_jisuanfangfa", QStringLiteral("计算方法"), m_method);
    m_step = numberField(box, "edt_buchang", 80);
    m_step->setToolTip(QStringLiteral("自岩面向下每隔此长度试一个桩底"));
    add("lb_buchang", QStringLiteral("试算步长"), m_step, QStringLiteral("mm"));
    m_minDepth = numberField(box, "edt_zuixiaoqianyan", 80);
    m_minDepth->setToolTip(QStringLiteral("嵌岩段完整岩石的最小长度"));
    add("lb_zuixiaoqianyan", QStringLiteral("最小有效嵌岩"), m_minDepth, QStringLiteral("mm"));
    // Position 1 of this list stands for integrityByIndex in showSettings.
    m_basis = listField(box, "cbb_wanzhengchengdu", module2::integrityBasisItems());
    add("lb_wanzhengchengdu", QStringLiteral("系数插值依据"), m_basis);
    m_grade = listField(box, "cbb_hntdengji", itemsOf(core::kGradeCount, core::gradeItem));
    add("lb_hntdengji", QStringLiteral("混凝土强度等级"), m_grade);
    m_process = listField(box, "cbb_chengzhuanggongyi", itemsOf(core::kProcessCount, core::processItem));
    add("lb_chengzhuanggongyi", QStringLiteral("成桩工艺"), m_process);

    // The two figures for the depth below the pile tip share one row, the multiple of d first and
    // the minimum after it, with one unit label after both.
    auto* below = new QWidget(box);
    auto* belowRow = new QHBoxLayout(below);
    belowRow->setContentsMargins(0, 0, 0, 0);
    belowRow->setSpacing(3);
    m_belowTimes = numberField(below, "edt_zhuangdibeishu", 44);
    m_belowMin = numberField(below, "edt_zhuangdizuixiao", 44);
    belowRow->addWidget(m_belowTimes);
    belowRow->addWidget(new QLabel(QStringLiteral("d，且 ≥"), below));
    belowRow->addWidget(m_belowMin);
    belowRow->addStretch(1);
    below->setToolTip(QStringLiteral("桩底以下须为完整持力层的深度：max(倍数·d, 最小值)"));
    add("lb_zhuangdiyixia", QStringLiteral("桩底以下完整岩层"), below, QStringLiteral("m"));
    m_maxDistance = numberField(box, "edt_zuidajuli", 80);
    m_maxDistance->setToolTip(QStringLiteral("按 X、Y 给出的桩，取此距离内最近的钻孔"));
    add("lb_zuidajuli", QStringLiteral("按坐标取孔距离"), m_maxDistance, QStringLiteral("m"));

    m_groundwater = new QCheckBox(QStringLiteral("地下水位以下和采用泥浆护壁钻、冲孔桩"), box);
    m_groundwater->setObjectName(QStringLiteral("ckb_dixiashui"));
    m_groundwater->setToolTip(QStringLiteral("C1、C2 乘 0.85"));
    grid->addWidget(m_groundwater, row++, 0, 1, 3);
    m_softRock = new QCheckBox(QStringLiteral("软化系数≤0.6的软质岩，桩端岩石长时间暴露"), box);
    m_softRock->setObjectName(QStringLiteral("ckb_ruanzhiyan"));
    m_softRock->setToolTip(QStringLiteral("C1、C2 乘 0.8"));
    grid->addWidget(m_softRock, row++, 0, 1, 3);
    // The stretch under the last row keeps the fields packed at the top.
    grid->setRowStretch(row, 1);

    connect(m_importSettings, &QPushButton::clicked, this, [this] {
        const std::optional<QString> path =
            m_services.files().openFileName(this, QStringLiteral("导入设置"),
                                            frame::folderForDialog(m_services.documentsFolder()),
                                            QStringLiteral("设置文件 (*.json)"));
        if (path)
            importSettings(*path);
    });
    return box;
}

// Every field, list and check reports to settingsEdited. This is connected after the constructor's
// first showSettings, so that first display triggers nothing; later displays are held back by
// m_showingSettings.
void SiteWindow::connectSettings() {
    for (QLineEdit* field : {m_step, m_minDepth, m_belowTimes, m_belowMin, m_maxDistance})
        connect(field, &QLineEdit::textChanged, this, &SiteWindow::settingsEdited);
    for (QComboBox* list : {m_method, m_basis, m_grade, m_process})
        connect(list, &QComboBox::currentIndexChanged, this, &SiteWindow::settingsEdited);
    for (QCheckBox* check : {m_groundwater, m_softRock})
        connect(check, &QCheckBox::toggled, this, &SiteWindow::settingsEdited);
}

QWidget* SiteWindow::buildResults(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto* row = new QHBoxLayout;
    m_design = button(panel, "cbt_sheji", QStringLiteral("设计"));
    m_design->setMinimumWidth(90);
    QFont bold = m_design->font();
    bold.setBold(true);
    m_design->setFont(bold);
    m_cancel = button(panel, "cbt_quxiao", QStringLiteral("取消"));
    m_progress = new QProgressBar(panel);
    m_progress->setObjectName(QStringLiteral("pb_sheji"));
    m_progress->setFixedWidth(220);
    m_progress->setFormat(QStringLiteral("%v / %m 根"));
    m_onlyFailed = new QCheckBox(QStringLiteral("只显示无解桩"), panel);
    m_onlyFailed->setObjectName(QStringLiteral("ckb_wujie"));
    m_section = button(panel, "cbt_poumian", QStringLiteral("剖面图…"));
    m_section->setToolTip(QStringLiteral("过所选各桩的剖面（在桩长表中选择若干行）"));
    m_exportTable = button(panel, "cbt_daochubiao", QStringLiteral("导出桩长表…"));
    m_exportTable->setToolTip(QStringLiteral("Excel 工作簿 (.xlsx) 或 CSV"));
    m_saveText = button(panel, "cbt_baocunwenben", QStringLiteral("保存文本…"));
    m_saveText->setToolTip(QStringLiteral("桩长表的文本页（GBK）"));
    m_exportBook = button(panel, "cbt_daochupdf", QStringLiteral("导出PDF…"));
    m_exportBook->setToolTip(QStringLiteral("逐桩设计计算书：设计依据、桩长表、每根桩的剖面和计算"));
    row->addWidget(m_design);
    row->addWidget(m_cancel);
    row->addWidget(m_progress);
    row->addSpacing(12);
    row->addWidget(m_onlyFailed);
    row->addStretch(1);
    row->addWidget(m_section);
    row->addWidget(m_exportTable);
    row->addWidget(m_saveText);
    row->addWidget(m_exportBook);
    v->addLayout(row);

    m_results = new SiteTableModel(this);
    // The view shows the proxy, not the model. Any row the view reports has to be mapped to the
    // source before it indexes m_site or m_designs, as showPile and showSection do.
    m_proxy = new SiteTableProxy(this);
    m_proxy->setSourceModel(m_results);
    m_resultView = new QTableView(panel);
    m_resultView->setObjectName(QStringLiteral("tv_zhuangchangbiao"));
    m_resultView->setModel(m_proxy);
    m_resultView->setSortingEnabled(true);
    m_resultView->sortByColumn(-1, Qt::AscendingOrder); // the table's order until a header is clicked
    m_resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_resultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultView->setWordWrap(false);
    m_resultView->verticalHeader()->setDefaultSectionSize(22);
    m_resultView->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_resultView->setToolTip(QStringLiteral("点击表头排序；双击一根桩看它的剖面和计算"));
    v->addWidget(m_resultView, 1);

    connect(m_design, &QPushButton::clicked, this, &SiteWindow::design);
    connect(m_cancel, &QPushButton::clicked, this, &SiteWindow::cancelDesign);
    // The filter check drives the proxy directly and leaves the model as it is.
    connect(m_onlyFailed, &QCheckBox::toggled, m_proxy, &SiteTableProxy::setOnlyFailed);
    // Double-click passes the view's row; showPile maps it through the proxy.
    connect(m_resultView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { showPile(index.row()); });
    connect(m_section, &QPushButton::clicked, this, &SiteWindow::showSection);
    connect(m_exportTable, &QPushButton::clicked, this, &SiteWindow::exportTable);
    connect(m_saveText, &QPushButton::clicked, this, &SiteWindow::saveTextPage);
    connect(m_exportBook, &QPushButton::clicked, this, &SiteWindow::exportBook);
    return panel;
}

// ---- the grids and the settings --------------------------------------------------------------

// As the project names a grid in its messages: by the file it was imported from, if it was.
QString SiteWindow::gridName(Grid grid) const {
    // Besides its display, the name is handed to readSiteTables as the file name of the grid's
    // faults, and the fault list's double-click compares against it to pick a grid.
    const bool holes = grid == Grid::Boreholes;
    const QString& file = holes ? m_boreholesFile : m_pilesFile;
    return !file.isEmpty() ? file : QString::fromUtf8(holes ? project::kBoreholesGridName : project::kPilesGridName);
}

bool SiteWindow::importBoreholes(const QString& path) { return importGrid(Grid::Boreholes, path); }
bool SiteWindow::importPiles(const QString& path) { return importGrid(Grid::Piles, path); }

bool SiteWindow::importGrid(Grid grid, const QString& path) {
    // Nothing is imported while a design runs; setInputsEnabled keeps the import buttons off then
    // as well.
    if (designing())
        return false;
    site::Table table;
    try {
        table = site::readTable(frame::pathOf(path));
    } catch (const site::SiteError& e) {
        // The file's own name: the grid keeps what it held.
        const site::SiteError named(QFileInfo(path).fileName().toStdString(), e.row(), e.column(), e.what());
        // The fault is listed under the file's bare name and not its full path. File name, label
        // and grid stay as they were.
        listFaults({}, {named});
        setStatus(QStringLiteral("无法导入：%1").arg(QDir::toNativeSeparators(path)), true);
        return false;
    }
    const bool holes = grid == Grid::Boreholes;
    (holes ? m_boreholesFile : m_pilesFile) = QFileInfo(path).fileName();
    (holes ? m_boreholesFileLabel : m_pilesFileLabel)->setText(QFileInfo(path).fileName());
    (holes ? m_boreholesFileLabel : m_pilesFileLabel)->setToolTip(QDir::toNativeSeparators(path));
    (holes ? m_boreholes : m_piles)->setRows(SiteGridModel::rowsOf(table));
    // A good import clears any earlier faults, and inputsEdited then drops a design made from the
    // old table.
    listFaults({}, {});
    inputsEdited();
    setStatus(QStringLiteral("已导入%1：%2").arg(holes ? QStringLiteral("钻孔") : QStringLiteral("桩位"),
                                                QDir::toNativeSeparators(path)));
    return true;
}

// A file that fails to read leaves the fields as they were and only warns. One that reads is shown
// and goes through settingsEdited, which stores it in m_settings from the fields and clears any
// design.
bool SiteWindow::importSettings(const QString& path) {
    if (designing())
        return false;
    try {
        const site::Settings settings = project::readSiteSettings(frame::pathOf(path));
        showSettings(settings);
        settingsEdited();
        setStatus(QStringLiteral("已导入设置：%1").arg(QDir::toNativeSeparators(path)));
        return true;
    } catch (const std::runtime_error& e) {
        m_services.messages().warn(this, QStringLiteral("无法导入设置：%1").arg(q(e.what())));
        return false;
    }
}

// Builds the same JSON that a settings file holds and parses it with the file's parser, so typed
// and imported settings pass the same checks. The lists send their texts, except the method, which
// is mapped from its position. On failure the parser's message goes to fault when one is given.
std::optional<site::Settings> SiteWindow::readSettings(QString* fault) const {
    nlohmann::json json;
    json["method"] = m_method->currentIndex() == 1 ? "zeta" : "C1C2";
    json["step"] = figure(m_step);
    json["minDepth"] = figure(m_minDepth);
    json["groundwater"] = m_groundwater->isChecked();
    json["softRock"] = m_softRock->isChecked();
    json["interpolationBasis"] = m_basis->currentText().toStdString();
    json["grade"] = m_grade->currentText().toStdString();
    json["process"] = m_process->currentText().toStdString();
    json["below"] = {{"times", figure(m_belowTimes)}, {"min", figure(m_belowMin)}};
    json["maxDistance"] = figure(m_maxDistance);
    try {
        return project::parseSiteSettings(json.dump());
    } catch (const std::runtime_error& e) {
        if (fault)
            *fault = q(e.what());
        return std::nullopt;
    }
}

void SiteWindow::showSettings(const site::Settings& settings) {
    // The flag is held around the writes, so the change signals they raise do not run
    // settingsEdited once per field.
    m_showingSettings = true;
    m_method->setCurrentIndex(settings.method == site::Method::Zeta ? 1 : 0);
    m_step->setText(q(std::to_string(settings.step)));
    m_minDepth->setText(q(std::to_string(settings.minDepth)));
    m_groundwater->setChecked(settings.groundwater);
    m_softRock->setChecked(settings.softRock);
    m_basis->setCurrentIndex(settings.integrityByIndex ? 1 : 0);
    // Grade and process are list positions, as itemsOf built the lists.
    m_grade->setCurrentIndex(settings.grade);
    m_process->setCurrentIndex(settings.process);
    m_belowTimes->setText(q(numberText(settings.belowTimes)));
    m_belowMin->setText(q(numberText(settings.belowMin)));
    m_maxDistance->setText(q(numberText(settings.maxDistance)));
    m_showingSettings = false;
}

void SiteWindow::settingsEdited() {
    if (m_showingSettings)
        return;
    // Each figure on its own, so that the field that is wrong is the one in red.
    const struct {
        QLineEdit* field;
        const char* key;
        const char* inside;
    } figures[] = {{m_step, "step", nullptr},      {m_minDepth, "minDepth", nullptr}, {m_belowTimes, "times", "below"},
                   {m_belowMin, "min", "below"},   {m_maxDistance, "maxDistance", nullptr}};
    for (const auto& f : figures) {
        // Only the one key is set, nested under below for the two depth figures. Example: "x" in
        // m_belowMin gives {"below":{"min":"x"}}; the parser refuses it, and only that field turns
        // red.
        nlohmann::json json;
        if (f.inside)
            json[f.inside][f.key] = figure(f.field);
        else
            json[f.key] = figure(f.field);
        bool reads = true;
        try {
            project::parseSiteSettings(json.dump());
        } catch (const std::runtime_error&) {
            reads = false;
        }
        frame::setTextColour(f.field, reads ? kBlack : kRed);
    }
    // m_settings changes only when every field reads. Otherwise it keeps the last good settings,
    // which design() falls back to for reading the tables.
    if (const std::optional<site::Settings> settings = readSettings(nullptr))
        m_settings = *settings;
    // This runs even when a field is refused, so a design that no longer matches the fields is
    // cleared.
    inputsEdited();
}

void SiteWindow::inputsEdited() {
    // A design counts as present when one finished or the table still has rows; either way it is
    // cleared. contentChanged goes out on every edit, whether or not a design was cleared.
    if (m_designed || m_results->rowCount() > 0) {
        clearDesign();
        setStatus(QStringLiteral("资料或设计参数已改动，请重新“设计”。"));
    }
    emit contentChanged();
}

QStringList SiteWindow::faults() const {
    QStringList list;
    for (int i = 0; i < m_faults->count(); ++i)
        list << m_faults->item(i)->text();
    return list;
}

// Located faults come first, so list row k matches m_faultPlaces[k]. Every entry is red, and the
// list hides when it is empty.
void SiteWindow::listFaults(const QStringList& faults, const std::vector<site::SiteError>& errors) {
    m_faults->clear();
    m_faultPlaces = errors;
    for (const site::SiteError& e : errors)
        m_faults->addItem(faultText(e));
    for (const QString& text : faults)
        m_faults->addItem(text);
    for (int i = 0; i < m_faults->count(); ++i)
        m_faults->item(i)->setForeground(Qt::red);
    m_faults->setVisible(m_faults->count() > 0);
}

// ---- the design --------------------------------------------------------------------------------

void SiteWindow::design() {
    if (designing())
        return;
    QString settingsFault;
    const std::optional<site::Settings> settings = readSettings(&settingsFault);
    // The tables are read even when the settings fail, using the last good m_settings, so table
    // faults and the settings fault are listed together.
    site::SiteReading reading = site::readSiteTables(m_boreholes->table(), gridName(Grid::Boreholes).toStdString(),
                                                     m_piles->table(), gridName(Grid::Piles).toStdString(),
                                                     settings.value_or(m_settings));
    QStringList others;
    if (!settings)
        others << QStringLiteral("设计参数：%1").arg(settingsFault);
    listFaults(others, reading.errors);
    // Any fault stops the design here, and the count includes the settings fault.
    if (!reading.site || !settings) {
        const int count = m_faults->count();
        setStatus(QStringLiteral("有 %1 处错误（见上方列表），改正后再按“设计”。").arg(count), true);
        return;
    }
    // A site that reads but holds no piles is refused before any thread starts.
    if (reading.site->piles.empty()) {
        setStatus(QStringLiteral("桩位表中没有桩。"), true);
        return;
    }
    // The time text is taken at the start of the run, and a fresh design carries no restored
    // results.
    startRun(std::move(*reading.site), *settings, q(report::calculatedAtText(m_services.now())), std::nullopt);
}

void SiteWindow::startRun(site::Site site, const site::Settings& settings, QString designedAt,
                          std::optional<std::vector<site::Design>> restoring) {
    // The shown design is cleared first, so the table never mixes old results with the run in
    // hand.
    clearDesign();
    m_run = std::make_unique<Run>();
    Run* run = m_run.get();
    run->site = std::move(site);
    run->settings = settings;
    run->designedAt = std::move(designedAt);
    run->restoring = std::move(restoring);
    const std::size_t piles = run->site.piles.size();
    m_progress->setRange(0, static_cast<int>(piles));
    m_progress->setValue(0);
    setInputsEnabled(false);
    setStatus(QStringLiteral("正在设计 %1 根桩…").arg(piles));
    const unsigned threads = m_threads;
    // The worker captures only the Run and the thread count, so it touches no widget. The Run's
    // jthread is its last member, so it is joined before the rest of the Run goes.
    run->worker = std::jthread([run, threads] {
        // An exception ends the run with its message and does not leave the thread. finished is
        // set after either outcome.
        try {
            run->designs = site::designSite(
                run->site, run->settings, threads, [run](std::size_t n) { run->done.store(n); }, run->stop.get_token());
        } catch (const std::exception& e) {
            run->failure = e.what();
        }
        run->finished.store(true);
    });
    m_poll->start();
}

void SiteWindow::pollRun() {
    // Progress is copied to the bar on each tick. Once finished is set, the run is taken down on
    // the GUI thread.
    if (!m_run)
        return;
    m_progress->setValue(static_cast<int>(m_run->done.load()));
    if (m_run->finished.load())
        finishRun();
}

void SiteWindow::cancelDesign() {
    // Cancelling only asks. The run still ends through pollRun and finishRun, which then reports
    // it as cancelled.
    if (m_run)
        m_run->stop.request_stop();
}

void SiteWindow::finishRun() {
    m_poll->stop();
    // m_run is moved out first, so the window holds no run while the outcome is shown. The join
    // waits only for the worker to return after its last store.
    std::unique_ptr<Run> run = std::move(m_run);
    run->worker.join();
    setInputsEnabled(true);
    const std::size_t done = run->done.load();
    const std::size_t piles = run->site.piles.size();
    // A failure takes precedence over a stop. A stopped or failed run keeps no results, and the
    // table stays as startRun left it, empty.
    if (!run->failure.empty()) {
        setStatus(QStringLiteral("设计未能完成：%1").arg(q(run->failure)), true);
    } else if (run->stop.stop_requested()) {
        setStatus(QStringLiteral("设计已取消（已算 %1 / %2 根），桩长表未更新。").arg(done).arg(piles), true);
    } else {
        // Only a complete run replaces the site, designs and time, and only then is m_designed
        // set.
        m_site = std::move(run->site);
        m_designs = std::move(run->designs);
        m_designedAt = run->designedAt;
        m_designed = true;
        showDesign();
    }
    emit contentChanged();
}

void SiteWindow::setInputsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_importBoreholes, m_importPiles, m_settingsBox, m_design})
        w->setEnabled(enabled);
    for (SiteGridView* view : {m_boreholesView, m_pilesView})
        view->setEditTriggers(enabled ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    // The grids take no paste or row change while the design reads what they held.
    m_boreholesView->setEnabled(enabled);
    m_pilesView->setEnabled(enabled);
    // Cancel and the progress bar appear only while a design runs.
    m_cancel->setEnabled(!enabled);
    m_progress->setVisible(!enabled);
    m_cancel->setVisible(!enabled);
}

void SiteWindow::clearDesign() {
    // Empties the result table and turns off the four result buttons. Each of those actions also
    // checks m_designed itself.
    m_designed = false;
    m_site = {};
    m_designs.clear();
    m_designedAt.clear();
    m_results->setSheet({});
    for (QWidget* w : std::initializer_list<QWidget*>{m_section, m_exportTable, m_saveText, m_exportBook})
        w->setEnabled(false);
}

void SiteWindow::showDesign() {
    m_results->setSheet(site::tableSheet(m_site, m_designs));
    m_resultView->resizeColumnsToContents();
    // Columns are sized to their contents, then capped at 260 pixels.
    for (int c = 0; c < m_results->columnCount(); ++c)
        m_resultView->setColumnWidth(c, std::min(m_resultView->columnWidth(c), 260));
    for (QWidget* w : std::initializer_list<QWidget*>{m_section, m_exportTable, m_saveText, m_exportBook})
        w->setEnabled(true);
    setStatus(designSummary());
}

QString SiteWindow::designSummary() const {
    // Example: 10 designs with 8 ok give 共 10 根桩，有解 8 根，无解 2 根.
    const auto answered = std::count_if(m_designs.begin(), m_designs.end(), [](const site::Design& d) { return d.ok; });
    const auto total = static_cast<long long>(m_designs.size());
    return QStringLiteral("设计完成（%1）：共 %2 根桩，有解 %3 根，无解 %4 根（红色）。")
        .arg(m_designedAt)
        .arg(total)
        .arg(answered)
        .arg(total - answered);
}

void SiteWindow::setStatus(const QString& text, bool fault) {
    m_status->setText(text);
    frame::setTextColour(m_status, fault ? kRed : kBlack);
}

// ---- the project -------------------------------------------------------------------------------

project::SiteState SiteWindow::captureSite() const {
    project::SiteState state;
    state.boreholes = m_boreholes->rows();
    state.piles = m_piles->rows();
    state.boreholesFile = m_boreholesFile.toStdString();
    state.pilesFile = m_pilesFile.toStdString();
    state.settings = m_settings;
    // While a restored design is being computed again, the project's stored results and time are
    // captured, so saving then loses nothing. A fresh run in progress captures no results, because
    // startRun cleared m_designed.
    if (m_run && m_run->restoring) {
        // Designing again what the project held: it holds it still.
        state.designed = true;
        state.designedAt = m_run->designedAt.toStdString();
        state.results = *m_run->restoring;
    } else if (m_designed) {
        state.designed = true;
        state.designedAt = m_designedAt.toStdString();
        state.results = m_designs;
    }
    return state;
}

void SiteWindow::restoreSite(const project::SiteState& state) {
    // A running design is stopped and dropped first; the reset joins its worker. The grids, file
    // names and settings are then replaced wholesale.
    if (m_run) {
        m_run->stop.request_stop();
        m_run.reset();
        m_poll->stop();
        setInputsEnabled(true);
    }
    m_boreholesFile = q(state.boreholesFile);
    m_pilesFile = q(state.pilesFile);
    m_boreholesFileLabel->setText(m_boreholesFile);
    m_pilesFileLabel->setText(m_pilesFile);
    m_boreholes->setRows(state.boreholes);
    m_piles->setRows(state.piles);
    m_settings = state.settings;
    showSettings(state.settings);
    // The restored fields are shown in black, since settingsEdited, which colours them, does not
    // run during showSettings.
    for (QLineEdit* field : {m_step, m_minDepth, m_belowTimes, m_belowMin, m_maxDistance})
        frame::setTextColour(field, kBlack);
    clearDesign();
    listFaults({}, {});
    setStatus(QStringLiteral("已从项目恢复。"));
    // Only a project that held a design is designed again. Its results are not shown directly but
    // passed on as restoring while the new run computes.
    if (!state.designed)
        return;
    site::SiteReading reading =
        site::readSiteTables(m_boreholes->table(), gridName(Grid::Boreholes).toStdString(), m_piles->table(),
                             gridName(Grid::Piles).toStdString(), m_settings);
    if (!reading.site) {
        listFaults({}, reading.errors);
        setStatus(QStringLiteral("项目中的表格有错误，未能重新设计。"), true);
        return;
    }
    // The project's time text goes to the new run, so the redesign keeps the time the project
    // recorded.
    startRun(std::move(*reading.site), m_settings, q(state.designedAt), state.results);
}

void SiteWindow::closeEvent(QCloseEvent* event) {
    if (m_run) {
        m_run->stop.request_stop();
        m_poll->stop();
        m_run.reset(); // joins the worker, which begins no further pile
    }
    // closing goes out whether or not a design was running.
    emit closing();
    event->accept();
}

// ---- drawings and files ------------------------------------------------------------------------

namespace {

// The book's markup as rich text: subscripts and superscripts set as such.
QString richText(const std::string& markup) {
    QString html;
    // Each fragment is HTML-escaped. A positive rise becomes <sup>, a negative one <sub>, and zero
    // stays plain.
    for (const gui::handin::Fragment& piece : gui::handin::parseMarkup(markup)) {
        const QString text = piece.text.toHtmlEscaped();
        html += piece.rise > 0.0 ? QStringLiteral("<sup>%1</sup>").arg(text)
              : piece.rise < 0.0 ? QStringLiteral("<sub>%1</sub>").arg(text)
                                 : text;
    }
    return html;
}

QString tableHtml(const sp::handin::Table& table) {
    // A bordered table: one header row from headers, then one row per data row, with every cell
    // passed through richText.
    QString html = QStringLiteral("<table border='1' cellspacing='0' cellpadding='3'><tr>");
    for (const std::string& header : table.headers)
        html += QStringLiteral("<th>%1</th>").arg(richText(header));
    html += QStringLiteral("</tr>");
    for (const auto& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const std::string& cell : row)
            html += QStringLiteral("<td>%1</td>").arg(richText(cell));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// A pile's section of the site book as the dialog shows it beside the profile: the inputs, the
// worked steps with their formula numbers, the conclusions.
QString sectionHtml(const sp::handin::PileSection& section) {
    QString html = QStringLiteral("<h3>%1</h3>").arg(richText(section.heading));
    if (section.warning)
        html += QStringLiteral("<p style='color:red'>%1</p>").arg(richText(*section.warning));
    html += QStringLiteral("<h4>基本资料</h4><table cellspacing='0' cellpadding='2'>");
    for (const sp::handin::Entry& entry : section.inputs)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(richText(entry.label), richText(entry.value));
    html += QStringLiteral("</table>");
    if (section.inputTable)
        html += tableHtml(*section.inputTable);
    if (!section.steps.empty())
        html += QStringLiteral("<h4>计算过程</h4>");
    // Steps are numbered from 1 in order. A formula line's clause, when it has one, is
    // right-aligned in the second column.
    int number = 0;
    for (const sp::handin::Step& step : section.steps) {
        html += QStringLiteral("<p><b>%1&nbsp;&nbsp;%2</b></p><table width='100%' cellspacing='0' cellpadding='1'>")
                    .arg(++number)
                    .arg(richText(step.title));
        for (const sp::handin::FormulaLine& line : step.lines)
            html += QStringLiteral("<tr><td>%1</td><td align='right'>%2</td></tr>")
                        .arg(richText(line.text), line.clause.empty() ? QString() : richText(line.clause));
        html += QStringLiteral("</table>");
        if (step.table)
            html += tableHtml(*step.table);
        for (const std::string& note : step.notes)
            html += QStringLiteral("<p>%1</p>").arg(richText(note));
    }
    if (!section.conclusions.empty()) {
        html += QStringLiteral("<h4>计算结论</h4>");
        for (const std::string& line : section.conclusions)
            html += QStringLiteral("<p>%1</p>").arg(richText(line));
    }
    return html;
}

// The worked section of the site book for one pile: the book of a site of that pile alone.
QString pileCalculation(const site::Site& site, std::size_t pile, const site::Design& design,
                        const site::Settings& settings, const core::Moment& at) {
    // Builds a site of one pile whose borehole is the only hole, so the copied pile's hole index
    // is set to 0. Example: a pile on hole 7 becomes pile 0 on hole 0. An empty book yields empty
    // text, which the dialog shows as no calculation.
    site::Site one;
    one.holes = {site.holes.at(site.piles.at(pile).hole)};
    one.piles = {site.piles[pile]};
    one.piles[0].hole = 0;
    const sp::handin::HandInBook book = site::siteBook(one, {design}, settings, {}, at);
    return book.piles.empty() ? QString() : sectionHtml(book.piles.front());
}

QWidget* drawingView(const sp::handin::Drawing& drawing) {
    // The view has no parent here; the dialog takes it over.
    auto* view = new charts::DrawingView;
    view->setDrawing(drawing);
    return view;
}

} // namespace

QWidget* SiteWindow::showPile(int viewRow) {
    // viewRow is a row of the sorted and filtered proxy. Without a design, or with a row out of
    // range, no dialog opens and nullptr comes back.
    if (!m_designed || viewRow < 0 || viewRow >= m_proxy->rowCount())
        return nullptr;
    // The source row serves as the index into both m_site.piles and m_designs.
    const auto row = static_cast<std::size_t>(m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row());
    const site::Pile& pile = m_site.piles.at(row);
    const site::Borehole& hole = m_site.holes.at(pile.hole);
    const QString title = QStringLiteral("桩 %1（钻孔 %2）").arg(q(pile.name), q(hole.name));
    auto* dialog = new SiteDrawingDialog(title, drawingView(sp::site::pileProfile(hole, pile, m_designs.at(row), m_settings)),
                                         pileCalculation(m_site, row, m_designs.at(row), m_settings, designedMoment()),
                                         {&m_services.files(), &m_services.messages(), m_services.documentsFolder()},
                                         this);
    dialog->show();
    return dialog;
}

QWidget* SiteWindow::showSection() {
    if (!m_designed)
        return nullptr;
    // selectedRows gives one index per fully selected row. They are sorted by view row, so the
    // section follows the order shown on screen.
    QModelIndexList rows = m_resultView->selectionModel() ? m_resultView->selectionModel()->selectedRows()
                                                          : QModelIndexList{};
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::size_t> line;
    for (const QModelIndex& index : rows)
        line.push_back(static_cast<std::size_t>(m_proxy->mapToSource(index).row()));
    // Without a selection the engineer is asked to choose piles first, and no dialog opens.
    if (line.empty()) {
        m_services.messages().inform(this, QStringLiteral("请先在桩长表中选择要剖切的桩（可多选）。"));
        return nullptr;
    }
    QStringList names;
    for (const std::size_t k : line)
        names << q(m_site.piles[k].name);
    // The section dialog gets no calculation, so the drawing fills it alone.
    auto* dialog = new SiteDrawingDialog(QStringLiteral("剖面：%1").arg(names.join(QStringLiteral("—"))),
                                         drawingView(sp::site::siteSection(m_site, m_designs, line, m_settings)), {},
                                         {&m_services.files(), &m_services.messages(), m_services.documentsFolder()},
                                         this);
    dialog->show();
    return dialog;
}

frame::ExportContext SiteWindow::exportContext() { return m_services.exportContext(this, nullptr); }

void SiteWindow::exportTable() {
    if (!m_designed)
        return;
    const frame::ExportContext context = exportContext();
    const std::optional<frame::TableTarget> target =
        frame::chooseTableFile(context, QStringLiteral("导出桩长表"), QString::fromUtf8(site::kTableName) + ".xlsx");
    if (!target)
        return;
    // The files of `socketpile-cli design --xlsx/--csv`: the workbook's cells keep the unrounded
    // figures, the CSV adds them as columns of their own.
    const bool csv = target->format == frame::TableFormat::Csv;
    // The sheet is built again with the CSV flag and does not reuse the one on screen. The
    // workbook writer takes a list of sheets, here only this one.
    const sp::handin::Sheet sheet = site::tableSheet(m_site, m_designs, csv);
    const core::WriteResult written = csv ? sheets::writeCsv(sheet, target->path) : sheets::writeXlsx({&sheet}, target->path);
    if (!written.ok)
        context.messages->warn(this, frame::writeFailureText(written));
    else
        context.messages->inform(this, frame::writtenText(QStringLiteral("桩长表已导出"), written));
}

void SiteWindow::saveTextPage() {
    if (!m_designed)
        return;
    // The file is suggested in the documents folder under the table page's fixed name. The page
    // carries the design time.
    const QString folder = frame::folderForDialog(m_services.documentsFolder());
    std::optional<QString> path = frame::chooseSaveFile(
        m_services.files(), m_services.messages(), this, QStringLiteral("保存桩长表文本"),
        QDir(folder).filePath(QString::fromUtf8(site::kTablePageFileName)), QStringLiteral("文本文件 (*.txt)"));
    if (!path)
        return;
    const core::WriteResult written =
        core::writePage(frame::pathOf(*path), site::tablePage(m_site, m_designs, m_settings, designedMoment()));
    if (!written.ok)
        m_services.messages().warn(this, frame::writeFailureText(written));
    else
        m_services.messages().inform(this, frame::writtenText(QStringLiteral("桩长表已保存"), written));
}

core::Moment SiteWindow::designedMoment() const {
    // The stored time text parsed back; where it does not parse, the current moment stands in.
    return core::parseMoment(m_designedAt.toStdString()).value_or(m_services.now());
}

// "导出PDF…": the title block's names asked as the module windows ask them, then the book of the
// site (its design basis, the pile-length table and every pile worked with its profile) written
// as `socketpile-cli design --pdf` writes it, dated the day it is made.
void SiteWindow::exportBook() {
    if (!m_designed)
        return;
    const frame::ExportContext context = exportContext();
    frame::DialogBookNames dialog;
    // The context's name asker is used when it has one, else a desktop dialog local to this call.
    frame::BookNames* names = context.names ? context.names : &dialog;
    std::optional<sp::handin::TitleBlock> title = names->askNames(this, frame::rememberedNames());
    if (!title)
        return;
    // Names are remembered as soon as they are accepted, even if the file choice is then
    // cancelled.
    frame::rememberNames(*title);
    // The book's date is the day of export, while designedMoment below gives the time of the
    // design.
    title->date = report::bookDate(context.now);
    QString name = q(title->project).trimmed();
    // Characters not allowed in file names, and control characters, become underscores: project
    // A/B gives 逐桩设计计算书_A_B.pdf.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    const QString file = name.isEmpty() ? QStringLiteral("逐桩设计计算书.pdf") : QStringLiteral("逐桩设计计算书_%1.pdf").arg(name);
    std::optional<QString> path =
        frame::chooseSaveFile(*context.files, *context.messages, this, QStringLiteral("导出PDF"),
                              QDir(frame::folderForDialog(context.documentsFolder)).filePath(file),
                              QStringLiteral("PDF 文件 (*.pdf)"));
    if (!path)
        return;
    // A chosen path without .pdf, compared without regard to case, gets it appended.
    if (!path->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        *path += QStringLiteral(".pdf");
    // The wait cursor covers building and writing the book, both done on the GUI thread, and is
    // restored before either message.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    sp::handin::HandInBook book = site::siteBook(m_site, m_designs, m_settings, *title, designedMoment());
    book.programLine = report::programLine(SOCKETPILE_VERSION);
    const core::WriteResult written = gui::handin::writePdf(book, frame::pathOf(*path));
    QGuiApplication::restoreOverrideCursor();
    if (!written.ok)
        context.messages->warn(this, QStringLiteral("无法导出PDF：%1\n%2").arg(QDir::toNativeSeparators(*path), q(written.reason)));
    else
        context.messages->inform(this, QStringLiteral("计算书已导出：%1").arg(QDir::toNativeSeparators(*path)));
}

} // namespace sp::gui::windows
