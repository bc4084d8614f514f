// "反算" in the module windows: the dialog filled without being shown, then the least depth (or
// diameter) in the inputs and calculated as "计算" would, or a message and no input changed.

#include "frame/modulewindows.h"
#include "guitest.h"
#include "engine/module2/rocklayergrid.h"
#include "engine/project/project.h"
#include "engine/solve/depthsolver.h"
#include "gui/solve/solvedialog.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>

#include <functional>
#include <memory>

using namespace sp;
using gui::solve::SolveDialog;

namespace {

// What the engineer types into the dialog and the button pressed; what the dialog then showed.
struct DialogInput {
    // Step defaults to "50", the same step noSolutionIsToldAndChangesNoInput passes to expected().
    // Ra,req and N default to empty, so a test that gives only ra leaves ed_N blank and asks for
    // no Rc check.
    explicit DialogInput(QString ra = {}, QString n = {}, QString step = QStringLiteral("50"))
        : ra(std::move(ra)), n(std::move(n)), step(std::move(step)) {}

    QString ra, n, step;
    // With std::nullopt, fill() leaves ed_MinDepth untouched, so the dialog's own default is used.
    // An empty string is different: it is typed and then refused.
    std::optional<QString> minDepth; // the dialog's own default unless given
    QString minDepthShown;           // what the field held when the dialog opened
    // Object name of the dialog button that fill() clicks. Tests set "cbt_SolveCancel" or
    // "cbt_LeastDiameter" to take those paths instead of solving for depth.
    const char* press = "cbt_SolveOk";
    // After a refusal, this Ra,req is typed and the button pressed again (as the engineer would).
    std::optional<QString> correctedRa;

    // fill() writes these fields while the dialog is open, and tests read them once solve()
    // returns. runs counts how many dialogs the window ran for one click on cbt_Solve.
    int runs = 0;
    // Read after the first press only, so a second press made with correctedRa does not overwrite
    // it. aRefusedNumberCorrectedInTheDialogSolves relies on this to see the first refusal.
    QString refusal;
    bool asksN = false;
    bool offersDiameter = false;
};

// The inputs each pile of the window's pages was calculated from, as a project keeps them.
std::vector<project::PileInputs> pileInputsOf(const gui::frame::ModuleWindow& window) {
    // Keeps the order of captureState().piles. Two windows therefore compare equal only when the
    // same number of piles were calculated, in the same order, from equal inputs.
    std::vector<project::PileInputs> inputs;
    for (const project::PileRecord& pile : window.captureState().piles)
        inputs.push_back(pile.inputs);
    return inputs;
}

// A module window driven by a test: recorded messages, a fixed clock, the dialog filled by `input`.
struct SolveFixture : test::FixtureBase {
    // module is declared before window, so it is already set when makeModuleWindow runs. For
    // module 3 the constructor also clicks cbt_tongyi, so every module-3 window, twins included,
    // starts from that state before any test typing.
    explicit SolveFixture(int module) : module(module), window(test::makeModuleWindow(module)) {
        prepare(*window);
        if (module == 3)
            click("cbt_tongyi");
        // The window now hands each dialog to fill() instead of showing it. The lambda captures
        // this, so the fixture must outlive every click that can open a dialog.
        window->setDialogRunner([this](QDialog& dialog) { return fill(dialog); });
    }

    // Called synchronously from inside the cbt_Solve click. Its return value stands in for the
    // shown dialog's result, and the window acts on it.
    int fill(QDialog& dialog) {
        ++input.runs;
        auto field = [&](const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        auto press = [&](const char* name) { dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click(); };
        // The dialog is never shown, so isVisible() would be false for every field.
        // isVisibleTo(&dialog) tells whether ed_N would appear once the dialog itself did.
        input.asksN = field("ed_N")->isVisibleTo(&dialog);
        // Only checks that a child with this name exists, not whether it is visible.
        input.offersDiameter = dialog.findChild<QPushButton*>(QStringLiteral("cbt_LeastDiameter")) != nullptr;
        field("ed_Ra")->setText(input.ra);
        field("ed_N")->setText(input.n);
        field("ed_Step")->setText(input.step);
        // Read before the optional override, so it records the dialog's default rather than the
        // test's value.
        input.minDepthShown = field("ed_MinDepth")->text();
        if (input.minDepth)
            field("ed_MinDepth")->setText(*input.minDepth);
        press(input.press);
        // Assumes the runner is only ever handed a SolveDialog. The refusal text is taken after
        // the first press only.
        input.refusal = static_cast<SolveDialog&>(dialog).refusal();
        // A refused press does not accept, so result() stays Rejected. Ra,req is then retyped and
        // pressed again within the same run, and runs stays at 1.
        if (input.correctedRa && dialog.result() == QDialog::Rejected) {
            field("ed_Ra")->setText(*input.correctedRa);
            press(input.press);
        }
        return dialog.result();
    }

    // input must be stored before the click, because the click reaches fill() synchronously
    // through the runner and fill() reads and writes input.
    void solve(DialogInput in) {
        input = std::move(in);
        button("cbt_Solve")->click();
    }

    // The depth input: hr, or module 2's bottom layer's lri.
    QString depth() const {
        // For modules 1 and 3 the depth is the current text of cbe_hr, for example "2000" or
        // "1.5d", compared exactly as typed.
        if (module != 2)
            return root->findChild<QComboBox*>(QStringLiteral("cbe_hr"))->currentText();
        // Module 2 reads the grid model at row layerCount(), while typeDepth writes table row
        // layerCount() - 1. The tests treat both as the bottom layer.
        const module2::RockLayerGrid& grid = static_cast<gui::windows::Module2Window&>(*window).grid();
        return QString::fromStdString(grid.cell(grid.layerCount(), module2::kColLr));
    }
    void typeDepth(const QString& text) {
        if (module != 2)
            return type("cbe_hr", text);
        const int bottom = static_cast<gui::windows::Module2Window&>(*window).grid().layerCount() - 1;
        // Writes the table item directly and relies on the window picking up the edit before
        // cbt_compute is clicked.
        get<QTableWidget>("StringGrid_QB2")->item(bottom, module2::kColLr)->setText(text);
    }
    // Fixed order per module, so two windows' lists compare element by element: three boxes for
    // module 2, five for the others.
    QStringList boxes() {
        QStringList texts;
        for (const char* name : module == 2 ? std::vector<const char*>{"edt_Quk", "edt_ra", "edt_percent"}
                                            : std::vector<const char*>{"edt_ddeq", "edt_sjbeq", "edt_kesair", "edt_ra",
                                                                       "edt_rc"})
            texts << box(QString::fromLatin1(name));
        return texts;
    }
    QString book() { return get<QPlainTextEdit>("meo_jisuanjieguo_Doc")->toPlainText(); }
    // Zero until a calculation or solve succeeds. After one successful solve it is 1.
    int piles() const { return window->documents().pileRegister().count(); }

    // The engine's answer for the window's inputs as they stand.
    solve::DepthSolution expected(const solve::Target& target, long long step) const {
        if (module == 1)
            return solve::solveDepth(static_cast<gui::windows::Module1Window&>(*window).inputs(), target, step);
        if (module == 3) {
            module3::Inputs in;
            // Assigning through the module1::Inputs reference fills only the base part of
            // module3::Inputs. method is set separately from the window.
            static_cast<module1::Inputs&>(in) = static_cast<gui::windows::Module3Window&>(*window).inputs();
            in.method = static_cast<gui::windows::Module3Window&>(*window).method();
            return solve::solveDepth(in, target, step);
        }
        return solve::solveDepth(static_cast<gui::windows::Module2Window&>(*window).inputs(), target, step);
    }

    int module;
    std::unique_ptr<gui::frame::ModuleWindow> window;
    DialogInput input;
};

} // namespace

class SolveDialogTest : public QObject {
    Q_OBJECT
private slots:
    // frk is not typed for module 2. An empty n means the Target has no N, so Rc is not checked.
    // The step column becomes both the dialog's step and expected()'s step.
    void foundDepthIsWrittenAndCalculatedAsByCompute_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("frk");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("depth");
        QTest::newRow("module 1, default pile") << 1 << "25" << "9000" << "" << "50" << "";
        QTest::newRow("module 1, with N and step 100") << 1 << "30" << "10000" << "6000" << "100" << "";
        QTest::newRow("module 3") << 3 << "25" << "9000" << "6000" << "50" << "";
        QTest::newRow("module 2, bottom layer") << 2 << "" << "12000" << "" << "50" << "";
    }
    // Predicts the answer first, then solves through the dialog. A second window is then
    // calculated by hand from the found depth, and everything both show must match.
    void foundDepthIsWrittenAndCalculatedAsByCompute() {
        QFETCH(int, module);
        QFETCH(QString, frk);
        QFETCH(QString, ra);
        QFETCH(QString, n);
        QFETCH(QString, step);
        SolveFixture f(module);
        if (module != 2)
            f.type("edt_frk", frk);
        // An empty n gives std::nullopt. For example, the row "module 1, with N and step 100"
        // gives Target{10000, 6000} and step 100.
        solve::Target target{ra.toDouble(), n.isEmpty() ? std::nullopt : std::optional<double>(n.toDouble())};
        const solve::DepthSolution expected = f.expected(target, step.toLongLong());
        // These preconditions guard the data: every row must be solvable, and the engine's Ra must
        // reach the requested one.
        QCOMPARE(expected.kind, solve::SolveKind::Found);
        QVERIFY(expected.ra >= target.ra);

        // Created after expected() so that reading the inputs is not counted; only signals from
        // the solve are.
        QSignalSpy changed(f.window.get(), &gui::frame::ModuleWindow::contentChanged);
        f.solve(DialogInput(ra, n, step));
        QCOMPARE(f.input.runs, 1);
        // Modules 1 and 3 show ed_N; module 2 hides it.
        QCOMPARE(f.input.asksN, module != 2);
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.depth(), QString::fromStdString(expected.depthText));
        // At least one change signal, since a solve may emit more than one.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(f.piles(), 1);
        // After a solve the window shows cbt_View and hides cbt_compute.
        QVERIFY(f.button("cbt_View")->isVisible());
        QVERIFY(!f.button("cbt_compute")->isVisible());

        // The same pile typed in and calculated by "计算" in a second window shows the same.
        SolveFixture twin(module);
        if (module != 2)
            twin.type("edt_frk", frk);
        // The twin receives the depth text exactly as written, so any rounding in depthText is
        // checked through the second calculation too.
        twin.typeDepth(f.depth());
        twin.click("cbt_compute");
        QCOMPARE(f.boxes(), twin.boxes());
        for (const char* strip : {"lb_shuoming", "img_logo"})
            QCOMPARE(f.get<QLabel>(strip)->isVisible(), twin.get<QLabel>(strip)->isVisible());
        QCOMPARE(f.get<QLabel>("lb_shuoming")->text(), twin.get<QLabel>("lb_shuoming")->text());
        QCOMPARE(f.book(), twin.book());
        QVERIFY(pileInputsOf(*f.window) == pileInputsOf(*twin.window));
    }

    // An empty message column means the engine's own message is expected. The first two rows pin
    // the exact text shown.
    void noSolutionIsToldAndChangesNoInput_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("frk");
        QTest::addColumn<QString>("integrity");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("message");
        QTest::newRow("module 1, beyond the table")
            << 1 << "40" << "完整" << "17000" << ""
            << "无解：该截面最大可达 Ra = 16336 kN（hr = 4000 mm），请加大桩径";
        QTest::newRow("module 1, Rc short of N") << 1 << "25"
                                                 << "较完整"
                                                 << "1000"
                                                 << "7000"
                                                 << "无解：该截面 Rc = 6739 kN，达不到 N = 7000 kN（Rc "
                                                    "与嵌岩深度无关），请加大截面或提高混凝土强度等级";
        QTest::newRow("module 3, beyond the table") << 3 << "40" << "完整" << "17000" << "" << "";
        // "abc" in edt_frk cannot be read, and expected() must still return a kind other than
        // Found.
        QTest::newRow("module 1, a field that fails") << 1 << "abc" << "较完整" << "9000" << "" << "";
        QTest::newRow("module 2, beyond any length") << 2 << "" << "" << "1e9" << "" << "";
        QTest::newRow("module 2, a cell that fails") << 2 << "abc" << "" << "9000" << "" << "";
    }
    void noSolutionIsToldAndChangesNoInput() {
        QFETCH(int, module);
        QFETCH(QString, frk);
        QFETCH(QString, integrity);
        QFETCH(QString, ra);
        QFETCH(QString, n);
        QFETCH(QString, message);
        SolveFixture f(module);
        if (module != 2) {
            f.type("edt_frk", frk);
            f.type("cbe_yswzcd", integrity);
        } else if (!frk.isEmpty()) {
            // For module 2, frk goes into the first table row's kColFrk column. integrity is not
            // read for that module.
            f.get<QTableWidget>("StringGrid_QB2")->item(0, module2::kColFrk)->setText(frk);
        }
        solve::Target target{ra.toDouble(), n.isEmpty() ? std::nullopt : std::optional<double>(n.toDouble())};
        // Step 50 matches the default step of DialogInput(ra, n).
        const solve::DepthSolution expected = f.expected(target, 50);
        QVERIFY(expected.kind != solve::SolveKind::Found);
        if (message.isEmpty())
            message = QString::fromStdString(expected.message);
        const QString depthBefore = f.depth();
        const QStringList boxesBefore = f.boxes();

        QSignalSpy changed(f.window.get(), &gui::frame::ModuleWindow::contentChanged);
        f.solve(DialogInput(ra, n));
        QCOMPARE(f.messages.messages, QStringList{message});
        // Guards the fallback: an empty engine message would otherwise match a single empty
        // message box.
        QVERIFY(!message.isEmpty());
        QCOMPARE(f.depth(), depthBefore);
        QCOMPARE(f.boxes(), boxesBefore);
        QCOMPARE(f.piles(), 0);
        // No change signal and no pile: a message is the only effect, and cbt_compute stays
        // visible.
        QCOMPARE(changed.count(), 0);
        QVERIFY(f.button("cbt_compute")->isVisible());
    }

    // The step column carries "step|least socket" when a least socket is typed. Each refusal ends
    // with the text as typed, after "：".
    void badNumbersAreRefusedInTheDialog_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("refusal");
        // A space-only Ra,req counts as missing, not as "not a number".
        QTest::newRow("Ra,req missing") << 1 << " " << "" << "50" << "请输入要求的单桩竖向承载力特征值 Ra,req (kN)";
        QTest::newRow("Ra,req not a number") << 1 << "9000kN" << "" << "50" << "Ra,req 须为大于 0 的数 (kN)：9000kN";
        QTest::newRow("Ra,req zero") << 3 << "0" << "" << "50" << "Ra,req 须为大于 0 的数 (kN)：0";
        QTest::newRow("Ra,req infinite") << 2 << "inf" << "" << "50" << "Ra,req 须为大于 0 的数 (kN)：inf";
        QTest::newRow("N negative") << 1 << "9000" << "-1" << "50"
                                    << "N 须为大于 0 的数 (kN)，不需核算 Rc 时留空：-1";
        // Step must be a whole number from 1 to 1000000 mm, so "0", "12.5" and "" are refused.
        QTest::newRow("step zero") << 1 << "9000" << "" << "0" << "步长须为 1 至 1000000 之间的整数 (mm)：0";
        QTest::newRow("step not whole") << 2 << "9000" << "" << "12.5"
                                        << "步长须为 1 至 1000000 之间的整数 (mm)：12.5";
        QTest::newRow("step empty") << 3 << "9000" << "" << "" << "步长须为 1 至 1000000 之间的整数 (mm)：";
        // The least socket must be a whole number from 0 to 1000000 mm. For example, 1000001 is
        // refused, and so are "-1", "0.5" and "".
        QTest::newRow("least socket negative") << 1 << "9000"
                                               << ""
                                               << "50|-1"
                                               << "最小深度须为 0 至 1000000 之间的整数 (mm)，0 为不限：-1";
        QTest::newRow("least socket in metres") << 2 << "9000"
                                                << ""
                                                << "50|0.5"
                                                << "最小深度须为 0 至 1000000 之间的整数 (mm)，0 为不限：0.5";
        QTest::newRow("least socket too long")
            << 3 << "9000"
            << ""
            << "50|1000001"
            << "最小深度须为 0 至 1000000 之间的整数 (mm)，0 为不限：1000001";
        QTest::newRow("least socket empty") << 1 << "9000"
                                            << ""
                                            << "50|"
                                            << "最小深度须为 0 至 1000000 之间的整数 (mm)，0 为不限：";
    }
    // No correctedRa is given, so the refused dialog ends Rejected. The refusal is shown in the
    // dialog itself: no message box, no depth change, no pile and no signal.
    void badNumbersAreRefusedInTheDialog() {
        QFETCH(int, module);
        QFETCH(QString, ra);
        QFETCH(QString, n);
        QFETCH(QString, step);
        QFETCH(QString, refusal);
        SolveFixture f(module);
        const QString depthBefore = f.depth();
        QSignalSpy changed(f.window.get(), &gui::frame::ModuleWindow::contentChanged);
        // "step|least socket" gives the least socket too.
        const QStringList parts = step.split(QLatin1Char('|'));
        DialogInput in(ra, n, parts[0]);
        if (parts.size() > 1)
            in.minDepth = parts[1];
        f.solve(in);
        QCOMPARE(f.input.refusal, refusal);
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.depth(), depthBefore);
        QCOMPARE(f.piles(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void theNumbersReadFromTheDialog() {
        // Module 2 has no N: whatever its (hidden) field holds is not read.
        const auto m2 = gui::solve::readRequest(QStringLiteral(" 12000.5 "), QStringLiteral("x"),
                                           QStringLiteral("20"), QStringLiteral(" 300 "), false);
        QVERIFY(std::holds_alternative<gui::solve::SolveRequest>(m2));
        // Surrounding spaces are dropped: " 12000.5 " gives 12000.5, and " 300 " gives 300.
        QCOMPARE(std::get<gui::solve::SolveRequest>(m2).target.ra, 12000.5);
        QVERIFY(!std::get<gui::solve::SolveRequest>(m2).target.n);
        QCOMPARE(std::get<gui::solve::SolveRequest>(m2).step, 20LL);
        QCOMPARE(std::get<gui::solve::SolveRequest>(m2).target.minDepth, 300LL);
        const auto withN = gui::solve::readRequest(QStringLiteral("9000"), QStringLiteral("6000"),
                                              QStringLiteral("50"), QStringLiteral("0"), true);
        QCOMPARE(std::get<gui::solve::SolveRequest>(withN).target.n, std::optional<double>(6000.0));
        // A least socket of "0" is accepted as 0.
        QCOMPARE(std::get<gui::solve::SolveRequest>(withN).target.minDepth, 0LL);
        const auto noN = gui::solve::readRequest(QStringLiteral("9000"), QStringLiteral(""), QStringLiteral("50"),
                                            QStringLiteral("500"), true);
        // An empty N with N asked gives no N rather than a refusal.
        QVERIFY(!std::get<gui::solve::SolveRequest>(noN).target.n);
    }

    // "-9000" is refused, then corrected to "9000" within the same dialog. The result must equal
    // the engine's answer for 9000 kN at the default step of 50.
    void aRefusedNumberCorrectedInTheDialogSolves() {
        SolveFixture f(1);
        DialogInput in(QStringLiteral("-9000"));
        in.correctedRa = QStringLiteral("9000");
        f.solve(in);
        QCOMPARE(f.input.refusal, QStringLiteral("Ra,req 须为大于 0 的数 (kN)：-9000"));
        QCOMPARE(f.depth(), QString::fromStdString(f.expected({9000.0, std::nullopt}, 50).depthText));
        QCOMPARE(f.piles(), 1);
    }

    // Cancel runs the dialog once and leaves depth, piles and messages untouched.
    void cancelChangesNothing() {
        SolveFixture f(2);
        DialogInput in(QStringLiteral("12000"));
        in.press = "cbt_SolveCancel";
        const QString depthBefore = f.depth();
        f.solve(in);
        QCOMPARE(f.input.runs, 1);
        QCOMPARE(f.depth(), depthBefore);
        QCOMPARE(f.piles(), 0);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void leastDiameterIsOfferedForRoundPilesOnly() {
        // Module 2 has no cbt_LeastDiameter button; modules 1 and 3 do.
        for (int module : {1, 2, 3}) {
            SolveFixture f(module);
            f.solve(DialogInput(QStringLiteral("9000")));
            QCOMPARE(f.input.offersDiameter, module != 2);
        }
        SolveFixture rectangle(1);
        // With index 1 chosen in cbb_jmlx, the module 1 dialog no longer has the button.
        rectangle.choose("cbb_jmlx", 1);
        rectangle.solve(DialogInput(QStringLiteral("9000")));
        QVERIFY(!rectangle.input.offersDiameter);
    }

    void leastDiameterIsWrittenWithTheSocketAsTypedAndCalculated_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("hr");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("multiple");
        // The multiple column is what depth() must read afterwards: the socket text as typed,
        // whether mm ("2000") or a multiple ("1.5d").
        QTest::newRow("module 1, hr in mm") << 1 << "2000"
                                            << "15000"
                                            << "2000";
        QTest::newRow("module 3, hr as a multiple") << 3 << "1.5d" << "12000" << "1.5d";
    }
    // The found diameter goes into cbe_dd and hr is kept as typed. A twin calculated from that
    // diameter and hr must show the same boxes and book.
    void leastDiameterIsWrittenWithTheSocketAsTypedAndCalculated() {
        QFETCH(int, module);
        QFETCH(QString, hr);
        QFETCH(QString, ra);
        QFETCH(QString, multiple);
        SolveFixture f(module);
        f.type("cbe_hr", hr);
        QSignalSpy changed(f.window.get(), &gui::frame::ModuleWindow::contentChanged);
        DialogInput in(ra);
        in.press = "cbt_LeastDiameter";
        f.solve(in);
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.messages.join('\n')));
        const QString d = f.get<QComboBox>("cbe_dd")->currentText();
        // For example, 1050 passes both checks, while 1000 fails the second and 1025 the first.
        QCOMPARE(d.toInt() % 50, 0);
        QVERIFY(d.toInt() > 1000);
        QCOMPARE(f.depth(), multiple);
        QVERIFY(f.box(QStringLiteral("edt_ra")).toDouble() >= ra.toDouble());
        QCOMPARE(f.piles(), 1);
        QVERIFY(changed.count() >= 1);

        SolveFixture twin(module);
        twin.type("cbe_dd", d);
        twin.type("cbe_hr", multiple);
        twin.click("cbt_compute");
        QCOMPARE(f.boxes(), twin.boxes());
        QCOMPARE(f.book(), twin.book());
    }

    void theLeastSocketKeepsShortSocketsOut_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("minDepth");
        QTest::addColumn<QString>("depth");
        // The default pile carries 1000 kN on 50 mm of socket; module 2's default layer on 0.05 m.
        QTest::newRow("module 1, the dialog's default") << 1 << "1000"
                                                        << ""
                                                        << "500";
        QTest::newRow("module 1, none") << 1 << "1000"
                                        << "0"
                                        << "50";
        QTest::newRow("module 3, off the grid") << 3 << "1000"
                                                << "720"
                                                << "750";
        QTest::newRow("module 2, the dialog's default") << 2 << "1000"
                                                        << ""
                                                        << "0.50";
        QTest::newRow("module 2, none") << 2 << "1000"
                                        << "0"
                                        << "0.05";
    }
    void theLeastSocketKeepsShortSocketsOut() {
        QFETCH(int, module);
        QFETCH(QString, ra);
        QFETCH(QString, minDepth);
        QFETCH(QString, depth);
        SolveFixture f(module);
        DialogInput in(ra);
        if (!minDepth.isEmpty())
            in.minDepth = minDepth;
        f.solve(in);
        // The default shown is "500" in every module, since it is read before any override.
        QCOMPARE(f.input.minDepthShown, QStringLiteral("500"));
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.messages.join('\n')));
        QCOMPARE(f.depth(), depth);
        QCOMPARE(f.piles(), 1);
    }

    // precision is the row chosen in popbox_jingdu, and rc is the text edt_rc then shows: row 0
    // gives "6738.72", row 2 "6739", row 3 "6730".
    void theMessageNamesTheRcTheResultBoxShows_data() {
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("rc");
        QTest::newRow("units") << 2 << "6739";
        QTest::newRow("two decimals") << 0 << "6738.72";
        QTest::newRow("tens") << 3 << "6730";
    }
    void theMessageNamesTheRcTheResultBoxShows() {
        QFETCH(int, precision);
        QFETCH(QString, rc);
        SolveFixture f(1);
        // The choice only applies to the next calculation, so cbt_compute is clicked before rc is
        // read.
        f.get<QListWidget>("popbox_jingdu")->setCurrentRow(precision); // hidden: for the next calculation
        f.click("cbt_compute");
        QCOMPARE(f.box(QStringLiteral("edt_rc")), rc);
        // Ra,req 1000 with N 7000: Rc cannot reach N, so the single message must quote Rc rounded
        // as edt_rc shows it.
        f.solve(DialogInput(QStringLiteral("1000"), QStringLiteral("7000")));
        QCOMPARE(f.messages.messages.size(), 1);
        QVERIFY2(f.messages.messages[0].contains(QStringLiteral("Rc = %1 kN").arg(rc)),
                 qPrintable(f.messages.messages[0]));
    }

    void aShortSocketInMillimetresIsKeptByTheLeastDiameter() {
        // 250 mm on a 1200 mm pile once came back as "0.208333333333333d".
        SolveFixture f(1);
        // 250 mm on a 1200 mm pile is 0.20833… diameters. The socket must stay "250" in mm, and
        // that fraction must not appear in the book.
        f.type("cbe_dd", QStringLiteral("1200"));
        f.type("cbe_hr", QStringLiteral("250"));
        DialogInput in(QStringLiteral("9000"));
        in.press = "cbt_LeastDiameter";
        f.solve(in);
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.messages.join('\n')));
        QCOMPARE(f.depth(), QStringLiteral("250"));
        QCOMPARE(f.piles(), 1);
        QVERIFY(!f.book().contains(QStringLiteral("0.2083")));
    }

    void leastDiameterThatFailsIsTold() {
        // Broken rock needs a socket of at least one diameter; a shorter multiple cannot be kept.
        SolveFixture f(1);
        // A socket of "0.5d" with cbe_yswzcd "较破碎" cannot be kept. The single message is shown,
        // while cbe_dd keeps "1000", hr stays "0.5d" and no pile is made.
        f.type("cbe_hr", QStringLiteral("0.5d"));
        f.type("cbe_yswzcd", QStringLiteral("较破碎"));
        DialogInput in(QStringLiteral("9000"));
        in.press = "cbt_LeastDiameter";
        f.solve(in);
        QCOMPARE(f.messages.messages, QStringList{QStringLiteral("较破碎岩体上嵌入深度小于1倍桩径")});
        QCOMPARE(f.get<QComboBox>("cbe_dd")->currentText(), QStringLiteral("1000"));
        QCOMPARE(f.depth(), QStringLiteral("0.5d"));
        QCOMPARE(f.piles(), 0);
    }
};

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included here for the
// private slots to run as tests.
QTEST_MAIN(SolveDialogTest)
#include "solvedialog_test.moc"
