// Editing a worksheet part without building a document tree: one pass over
// its XML finds where the rows, cells, views and the used range stand, and
// an edit writes new XML by copying the unchanged stretches as they are and
// putting the changed elements in between. A workbook of a thousand copied
// sheets then costs a copy of bytes per sheet, not a parsed tree.
//
// The functions expect well-formed XML (checked beforehand); what they
// cannot follow raises rtl::AutomationError.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

#include "sheet/cellref.h"

namespace sheet::detail {

// What a cell is given: a number (its decimal text) or an inline text.
struct CellValue {
    bool text = false;
    QString value;
};
// The cells to write into a sheet: row -> column -> value, each replacing
// what the cell held.
using CellWrites = std::map<int, std::map<int, CellValue>>;

// Where things stand in one worksheet's XML. It describes those bytes only:
// bytes shared with a copy share their layout.
struct WorksheetLayout;
using LayoutPtr = std::shared_ptr<const WorksheetLayout>;

LayoutPtr scanWorksheet(const QByteArray& xml);

// The sheet has a cell area (sheetData) to write into.
bool hasCellArea(const WorksheetLayout& layout);

// Raises the error writing the cell `ref` meets: a cell before it in its row
// whose address cannot be read (its column, and so the place of `ref`, is
// unknown).
void checkCellPath(const WorksheetLayout& layout, const QByteArray& xml, const CellRef& ref);

// The XML with `writes` done, rows and cells kept in order. A written cell
// keeps its style; one the sheet leaves out takes its row's or column's
// style. The used range (dimension) grows to take the cells in.
QByteArray writeCells(const QByteArray& xml, const WorksheetLayout& layout, const CellWrites& writes);

// The XML with no sheet view marked as a selected tab (a fresh copy).
QByteArray withoutSelectedTabs(const QByteArray& xml, const WorksheetLayout& layout);

// The XML with the sheet's tab selected or not: the first view of a selected
// sheet is the only one marked, a view (and a view list) is added where a
// selected sheet has none.
QByteArray withTabSelected(const QByteArray& xml, const WorksheetLayout& layout, bool selected);

// withTabSelected(xml, layout, false) would leave the XML as it is.
bool tabIsClear(const WorksheetLayout& layout);

}  // namespace sheet::detail
