#pragma once
// The capacity chart of a one-layer pile (modules 1 and 3) as a figure: Ra and Rc against the
// socket depth, broken where the calculation refuses a depth, the region past the table shaded,
// the current design marked. The chart window draws it on screen and the handed-in book on its
// pages, with the same axes and the same names. The book's figures are made from the inputs each
// pile was calculated from, so that every caller that hands in a book (PDF, print, the command
// line) gets the same one from bookWithFigures.

#include "engine/charts/capacitycurve.h"
#include "engine/handin/handinbook.h"
#include "engine/report/reportdocuments.h"

#include <cstddef>
#include <optional>
#include <string>

namespace sp::charts {

// What the chart shows, above the pile in the window's title and after the pile in the book's
// captions.
inline constexpr const char* kCapacityTitle = "承载力随嵌岩深度变化";

// The legend's and the axes' texts, as markup. The axes are named in full on a page of the book
// and short in the chart window.
inline constexpr const char* kFigureXTitle = "嵌岩深度 h_{r} (mm)";
inline constexpr const char* kFigureYTitle = "承载力 (kN)";
inline constexpr const char* kWindowXTitle = "h_{r} (mm)";
inline constexpr const char* kWindowYTitle = "kN";
inline constexpr const char* kFigureRaName = "R_{a}";
inline constexpr const char* kFigureRcName = "R_{c}";
inline constexpr const char* kFigureRaRequiredName = "R_{a,req}";
inline constexpr const char* kFigureAxialForceName = "N";
inline constexpr const char* kFigurePlateauName = "超出表格范围";
inline constexpr const char* kFigureDesignName = "当前设计";

// Where a figure is drawn: a page of the book, or the chart window.
enum class FigureMedium { Page, Window };

// The caption of pile `pileName`'s figure, the book's figure number `number`:
// "图 1  ZH1 承载力随嵌岩深度变化".
std::string capacityCaption(int number, const std::string& pileName);

// The figure of a curve that calculated (curve.ok): the x axis over the sampled range, the y axis
// from 0 to a round value above everything drawn; Ra and Rc in pieces between the gaps; Ra,req
// and N as horizontal lines over the whole range when the curve has them; the plateau as a band
// when it starts inside the range; the design on both lines; one note per gap. The medium names
// the axes.
handin::LineChart capacityFigure(const CapacityCurve& curve, const std::string& caption,
                                 FigureMedium medium = FigureMedium::Page);

// The curve of pile `index` (from 0) of `documents` from the inputs it was calculated from, by its
// module's own calculation (module 3 by its method): nothing for a pile that kept no inputs, for
// a module 2 pile (no single socket depth) and for a pile the calculation refuses at every depth.
std::optional<CapacityCurve> pileCurve(const report::ReportDocuments& documents, std::size_t index);

// Gives each pile of `book` (the sections of `documents`, in order) the figure of its inputs where
// there is one; the figures are numbered in the order they appear.
void addCapacityFigures(handin::HandInBook& book, const report::ReportDocuments& documents);

// report::bookOf with the figures added: the book the PDF export, the print preview and the
// command line's --pdf hand in.
handin::HandInBook bookWithFigures(const report::ReportDocuments& documents, handin::TitleBlock title,
                                   std::string programLine);

} // namespace sp::charts
