#include "engine/module2/module2calc.h"

#include "engine/core/calculationrun.h"
#include "engine/core/numbers.h"
#include "engine/core/tables.h"
#include "engine/module2/coefficientlookup.h"

namespace sp::module2 {

using namespace sp::core;

namespace {

constexpr const char* kMsgShortSocket = "桩身嵌岩深度<0.5m，不计侧阻力";
// With every resistance 0 the shares would divide by zero.
constexpr const char* kMsgNoResistance = "单桩总极限承载力Quk为0，无法计算阻力占比";
constexpr const char* kMsgOverflow = "数据过大，计算结果溢出";
constexpr const char* kZeroFill = "0.00";

// Module 2's run also writes grid cells and notes.
class Run : public CalculationRun<Outcome> {
public:
    RockLayerGrid& grid = out.values.grid;

    // A note shows in the status line's present colour; the short-socket note in black.
    void note(const std::string& text) {
        out.notes.push_back(text);
        out.values.notes.push_back(text);
        out.status.text = text;
        out.status.show = true;
    }
    void blackNote(const std::string& text) {
        out.notes.push_back(text);
        out.values.notes.push_back(text);
        out.status.showMessage(text, kBlack);
    }
    void write(int layer, int column, const std::string& text) {
        grid.setCell(layer, column, text);
        for (CellText& cell : out.cells) {
            if (cell.layer == layer && cell.column == column) {
                cell.text = text;
                return;
            }
        }
        out.cells.push_back({layer, column, text});
    }
    double number(int layer, int column) const { return readLenient(grid.cell(layer, column)); }
};

int boxDigits(Precision p) { return p == Precision::Tens || p == Precision::Hundreds ? 10 : 7; }

// The field texts and choices as the calculation found them.
void recordInputs(Values& v, const Inputs& in) {
    v.section = in.section;
    v.dText = in.d;
    v.cText = in.c;
    v.settings = in.settings;
    v.precision = in.precision;
    v.grid = in.grid;
}

// Every result cell starts empty, so that no figure of an earlier calculation stays behind.
void clearResultCells(Run& run) {
    for (int i = 1; i <= run.grid.layerCount(); ++i)
        for (int column = 0; column < kColumnCount; ++column)
            if (isOutputColumn(column))
                run.write(i, column, "");
}

// Each layer's figures, and its coefficients under the rock-strength basis.
struct LayerResults {
    std::span<const LayerFigures> figures;
    std::span<const Coefficients> coefficients;
};

// Whether the evaluation stopped on the field of the layer.
bool stoppedOn(const Evaluation& e, Field field, int layer) {
    return e.stop && e.stop->field == field && e.stop->layer == layer;
}

// The socket length, which decides whether any layer carries side resistance. A length left
// empty is taken as 0, with a note and "0.00" written into its cell.
bool showSocketLength(Run& run, const GridLayers& read, const Evaluation& e) {
    run.out.values.lr = e.lr;
    for (int i = 1; i <= read.count; ++i) {
        if (stoppedOn(e, Field::Lr, i))
            return run.stop("", layerMessage(i, "层岩石嵌岩深度<0"));
        if (read.layers[static_cast<std::size_t>(i - 1)].lr == 0.0) {
            run.note(layerMessage(i, "层岩石嵌岩深度未输入，隐含取0.00"));
            run.write(i, kColLr, kZeroFill);
        }
    }
    return true;
}

// Under the given-resistances basis the layer's qpk and qsrk are its cells'; one left empty is
// taken as 0 like a length.
bool showGivenResistances(Run& run, int i, const RockLayer& rock, const Evaluation& e) {
    if (stoppedOn(e, Field::Qpk, i))
        return run.stop("", layerMessage(i, "层岩石端阻qpk<0"));
    if (rock.qpk == 0.0) {
        run.note(layerMessage(i, "层岩石端阻未输入，隐含取0.00"));
        run.write(i, kColQpk, kZeroFill);
    }
    if (stoppedOn(e, Field::Qsrk, i))
        return run.stop("", layerMessage(i, "层岩石侧阻qsrk<0"));
    if (rock.qsrk == 0.0) {
        run.note(layerMessage(i, "层岩石侧阻未输入，隐含取0.00"));
        run.write(i, kColQsrk, kZeroFill);
    }
    if (e.shortSocket)
        run.blackNote(kMsgShortSocket); // the length's cell keeps its text
    return true;
}

// Under the rock-strength basis qpk = C1·frk and qsrk = C2·frk, with the coefficients looked up
// for the layer; what the lookup settled is written into the grid even when it stops.
bool showLookedUpResistances(Run& run, const Settings& settings, int i, const RockLayer& rock,
                             const Coefficients& looked, const LayerFigures& f, bool shortSocket) {
    const LayerCoefficients r = describeCoefficients(rock, i, settings, looked);
    if (!r.hardness.empty())
        run.write(i, kColHardness, r.hardness);
    if (r.fillC1)
        run.write(i, kColC1, kZeroFill);
    if (r.fillC2)
        run.write(i, kColC2, kZeroFill);
    for (const std::string& text : r.notes)
        run.note(text);
    if (!r.remark.empty())
        run.write(i, kColRemark, r.remark);
    if (!r.ok())
        return run.stop("", r.error);
    // Outside the automatic mode a coefficient used is the specified one exactly when it equals
    // it: the larger and smaller modes take the automatic one only when it differs.
    Values& v = run.out.values;
    const bool specifiedAllowed = settings.mode != CoefficientMode::Automatic;
    v.specifiedC1[static_cast<std::size_t>(i - 1)] = specifiedAllowed && r.c1 == rock.c1;
    v.specifiedC2[static_cast<std::size_t>(i - 1)] = specifiedAllowed && r.c2 == rock.c2;

    if (shortSocket)
        run.blackNote(kMsgShortSocket);
    run.write(i, kColC1Used, generalText(r.c1));
    run.write(i, kColC2Used, generalText(f.c2));
    run.write(i, kColQpk, generalText(f.qpk));
    run.write(i, kColQsrk, generalText(f.qsrk));
    run.write(i, kColC1Auto, generalText(r.c1Auto));
    run.write(i, kColC2Auto, generalText(r.c2Auto));
    return true;
}

// The resistances of each layer, top first: ∑Qsrik over the layers, Qpk from the bottom one.
bool showResistances(Run& run, const Settings& settings, const GridLayers& read, const Evaluation& e,
                     const LayerResults& results) {
    Values& v = run.out.values;
    v.qsrk = e.qsrk;
    v.qpk = e.qpk;
    v.quk = e.quk;
    v.overrideCount = e.overrideCount;
    const bool givenResistances = settings.strengthBasis == StrengthBasis::GivenResistances;
    for (int i = 1; i <= read.count; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        const RockLayer& rock = read.layers[at];
        const LayerFigures& f = results.figures[at];
        if (givenResistances ? !showGivenResistances(run, i, rock, e)
                             : !showLookedUpResistances(run, settings, i, rock, results.coefficients[at], f,
                                                        e.shortSocket))
            return false;
        run.write(i, kColQuk, "");
        run.write(i, kColQpkTotal, "");
        run.write(i, kColSumQsrik, generalText(f.sumQsrik));
        run.write(i, kColQsrik, generalText(f.qsrik));
    }
    run.write(read.count, kColQuk, generalText(v.quk));
    run.write(read.count, kColQpkTotal, generalText(v.qpk));
    return true;
}

// Quk divides the shares, so it has to be finite and above 0.
bool showTotal(Run& run, const Evaluation& e) {
    if (stoppedOn(e, Field::Quk, 0))
        return run.stop("", e.stop->reason == Reason::Overflow ? kMsgOverflow : kMsgNoResistance);
    return true;
}

// Each layer's share, from its Qsrik as the grid shows it.
void writeShares(Run& run) {
    const double quk = run.out.values.quk;
    for (int i = 1; i <= run.grid.layerCount(); ++i) {
        const double share = run.number(i, kColQsrik) * 100.0 / quk;
        run.write(i, kColShare, fixedText(share, 7, 2) + "%");
        run.write(i, kColShareBar, generalText(share));
    }
}

void fillResultBoxes(Outcome& out, const Evaluation& e) {
    Values& v = out.values;
    v.ra = e.ra;
    v.endShare = v.qpk * 100.0 / v.quk;
    v.sideShare = v.qsrk * 100.0 / v.quk;

    out.boxColour = v.overrideCount == 0 ? kGreen : kMagenta;
    const int digits = boxDigits(v.precision);
    out.boxes = {
        {kBoxQuk, precisionText(v.quk, v.precision, digits)},
        {kBoxRa, forceBoxText(v.ra, v.precision)},
        {kBoxPercent, fixedText(v.endShare, digits, shareDecimals(v.precision)) + "%"},
    };
}

} // namespace

int shareDecimals(Precision p) {
    switch (p) {
    case Precision::TwoDecimals:
        return 2;
    case Precision::OneDecimal:
        return 1;
    default:
        return 0;
    }
}

std::string forceBoxText(double kn, Precision precision) {
    return precisionText(kn, precision, boxDigits(precision));
}

GridLayers readLayers(const RockLayerGrid& grid) {
    GridLayers read;
    read.count = grid.layerCount();
    for (int i = 1; i <= read.count; ++i) {
        const auto number = [&grid, i](int column) { return readLenient(grid.cell(i, column)); };
        RockLayer& rock = read.layers[static_cast<std::size_t>(i - 1)];
        rock.lr = number(kColLr);
        if (rock.lr == 0.0)
            rock.lr = 0.0; // as the cell reads once "0.00" is written into it; "-0" too
        rock.qpk = number(kColQpk);
        rock.qsrk = number(kColQsrk);
        rock.frk = number(kColFrk);
        rock.weathering = weatheringNamed(grid.cell(i, kColWeathering));
        rock.integrity = integrityNamed(grid.cell(i, kColIntegrity));
        rock.kv = number(kColKv);
        rock.c1 = number(kColC1);
        rock.c2 = number(kColC2);
    }
    return read;
}

Outcome calculate(const Inputs& in) {
    Run run;
    Values& v = run.out.values;
    recordInputs(v, in);
    const GridLayers read = readLayers(in.grid);
    // Under the rock-strength basis each layer's coefficients are looked up first, so that the
    // grid can show what the lookup settled.
    std::array<Coefficients, kMaxLayers> looked;
    Pile pile;
    pile.section = in.section;
    pile.d = readLenient(in.d);
    pile.c = readLenient(in.c);
    pile.settings = in.settings;
    pile.layers = read.span();
    if (in.settings.strengthBasis == StrengthBasis::RockStrength) {
        for (std::size_t i = 0; i < pile.layers.size(); ++i)
            looked[i] = coefficientsOf(pile.layers[i], static_cast<int>(i) + 1, in.settings);
        pile.coefficients = {looked.data(), pile.layers.size()};
    }
    std::array<LayerFigures, kMaxLayers> figures;
    const Evaluation e = evaluate(pile, {figures.data(), pile.layers.size()});
    // The section is shown as every module shows it, through the check the evaluation made first;
    // each later step shows what the evaluation found at its field.
    if (!run.takeSection(in.section, in.d, in.c))
        return run.out;
    v.perimeter = e.perimeter;
    v.area = e.area;
    clearResultCells(run);
    if (!showSocketLength(run, read, e) || !showResistances(run, in.settings, read, e, {figures, looked}) ||
        !showTotal(run, e))
        return run.out;
    writeShares(run);
    fillResultBoxes(run.out, e);
    return run.out;
}

} // namespace sp::module2
