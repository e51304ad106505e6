// The workbook layer on a small hand-written template: two sheets, a print
// area and print titles, styles by cell, row and column, a formula with its
// calculation chain and a shared string. Everything is read back from the
// saved file with the independent reader.
#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "rtl/errors.h"
#include "sheet/workbook.h"
#include "xlsxfile.h"

namespace {

namespace fs = std::filesystem;

// Every worksheet part must carry this content type in [Content_Types].xml, the template's own
// parts as well as every copy's, and the tests compare saved overrides against it.
const char* kWorksheetCt = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// Builds the template package as (entry name, content) pairs, new on every call. Sheet1 sits at
// localSheetId 0 with a print area and print titles. Notes sits at localSheetId 1 and is both
// selected and the active tab. Total is a workbook-wide name without localSheetId. There is also
// one shared string and a calculation chain for D4.
std::vector<std::pair<std::string, std::string>> templateParts() {
    // These default and r: namespace declarations are shared by the workbook root and both
    // worksheet roots.
    const std::string ws =
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // In Sheet1, A1 points at shared string 0, and A4 and D4 have style 1 with D4 computing A4*2.
    // A5 and Q5 carry styles 2 and 3, row 9 has style 5, and column C (min=max=3) has style 4.
    // Notes has an empty sheetData.
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" +
             std::string(kWorksheetCt) +
             "\"/>"
             "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"" +
             std::string(kWorksheetCt) +
             "\"/>"
             "<Override PartName=\"/xl/calcChain.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
             "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ws +
             ">"
             "<bookViews><workbookView activeTab=\"1\"/></bookViews>"
             "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
             "<sheet name=\"Notes\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
             "<definedNames>"
             "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Sheet1!$A$1:$BL$44</definedName>"
             "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">Sheet1!$A:$H,Sheet1!$1:$7</definedName>"
             "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">Notes!$A$1:$C$3</definedName>"
             "<definedName name=\"Total\">Sheet1!$D$4</definedName>"
             "</definedNames></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet2.xml\"/>"
         "<Relationship Id=\"rId3\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId4\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
         "Target=\"calcChain.xml\"/>"
         "</Relationships>"},
        {"xl/sharedStrings.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"1\" uniqueCount=\"1\">"
         "<si><t>氏名</t></si></sst>"},
        {"xl/calcChain.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c r=\"D4\" "
         "i=\"1\"/></calcChain>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ws +
             ">"
             "<dimension ref=\"A1:D9\"/>"
             "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
             "<cols><col min=\"3\" max=\"3\" width=\"9\" style=\"4\" customWidth=\"1\"/></cols>"
             "<sheetData>"
             "<row r=\"1\" spans=\"1:4\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
             "<row r=\"4\"><c r=\"A4\" s=\"1\"><v>7</v></c><c r=\"D4\" s=\"1\"><f>A4*2</f><v>14</v></c></row>"
             "<row r=\"5\"><c r=\"A5\" s=\"2\"/><c r=\"Q5\" s=\"3\"/></row>"
             "<row r=\"9\" s=\"5\" customFormat=\"1\"/>"
             "</sheetData>"
             "<pageSetup paperSize=\"9\" orientation=\"landscape\"/></worksheet>"},
        {"xl/worksheets/sheet2.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ws +
                                         ">"
                                         "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                                         "<sheetData/></worksheet>"},
    };
}

// Each test gets its own temporary folder holding the template. The template's bytes are kept so a
// test can prove that saving never rewrote it.
class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the current test's name keep the folders of different tests and runs
        // apart.
        dir_ = fs::temp_directory_path() /
               ("tallyra_sheet_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // remove_all clears anything an earlier run left under the same name before the folder is
        // made again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        templatePath_ = (dir_ / "template.xlsx").string();
        xlsxtest::writeZip(templatePath_, templateParts());
        // This snapshot is taken right after writing; tests compare the file against it to show
        // the template stayed byte-for-byte the same.
        templateBytes_ = bytes(templatePath_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Tests that save several books in one run pass their own file name so the outputs don't
    // overwrite each other.
    std::string out(const char* name = "out.xlsx") const { return (dir_ / name).string(); }
    // The template with the part `name` holding `content` instead, saved as `file`.
    std::string variant(const std::string& file, const std::string& name, const std::string& content) const {
        // A fresh set of parts is built, so only this variant changes. If no entry matches `name`,
        // the template is written unchanged.
        auto parts = templateParts();
        for (auto& [part, text] : parts)
            if (part == name) text = content;
        std::string path = (dir_ / file).string();
        xlsxtest::writeZip(path, parts);
        return path;
    }

    fs::path dir_;
    std::string templatePath_;
    std::string templateBytes_;
};

// Copies made the way the ledger makes them: each right after Sheet1, so the
// newest copy stands first.
TEST_F(WorkbookTest, CopiesGoInOrderWithTheirOwnPartsAndPrintSetUp) {
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    // The arguments are source, the sheet to place after, and the new name. Both copies go right
    // after Sheet1, so "Sheet1 (3)", made later, ends up ahead of "Sheet1 (2)".
    book.copySheet("Sheet1", "Sheet1", "Sheet1 (2)");
    book.copySheet("Sheet1", "Sheet1", "Sheet1 (3)");
    // Notes moves from index 1 to index 3 because two copies now stand before it.
    EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"Sheet1", "Sheet1 (3)", "Sheet1 (2)", "Notes"}));
    book.saveAs(out());

    xlsxtest::Book back(out());
    EXPECT_EQ(back.sheetNames(), (std::vector<std::string>{"Sheet1", "Sheet1 (3)", "Sheet1 (2)", "Notes"}));
    // insert returns false for a part already seen, which catches two sheets pointing at one
    // worksheet part.
    std::set<std::string> partsSeen;
    for (const std::string& name : back.sheetNames()) {
        const std::string part = back.sheetPart(name);
        EXPECT_TRUE(back.hasEntry(part)) << name;
        EXPECT_TRUE(partsSeen.insert(part).second) << "two sheets share " << part;
        // Zip entry names have no leading slash but PartName in [Content_Types].xml has one, hence
        // the added "/".
        EXPECT_EQ(back.contentType("/" + part), kWorksheetCt) << name;
    }
    // The copies carry the template's cells and page set-up.
    EXPECT_EQ(back.cell("Sheet1 (3)", "A4").value, "7");
    EXPECT_FALSE(back.doc(back.sheetPart("Sheet1 (2)")).elementsByTagName("pageSetup").isEmpty());

    const auto names = back.definedNames();
    // Keys are (name, localSheetId), with -1 for a name that has no localSheetId, such as Total.
    // Each copy gets print settings at its own index, rewritten to its quoted name because the
    // name contains a space and parentheses. Total still points at Sheet1.
    const std::map<std::pair<std::string, int>, std::string> expected = {
        {{"_xlnm.Print_Area", 0}, "Sheet1!$A$1:$BL$44"},
        {{"_xlnm.Print_Titles", 0}, "Sheet1!$A:$H,Sheet1!$1:$7"},
        {{"_xlnm.Print_Area", 1}, "'Sheet1 (3)'!$A$1:$BL$44"},
        {{"_xlnm.Print_Titles", 1}, "'Sheet1 (3)'!$A:$H,'Sheet1 (3)'!$1:$7"},
        {{"_xlnm.Print_Area", 2}, "'Sheet1 (2)'!$A$1:$BL$44"},
        {{"_xlnm.Print_Titles", 2}, "'Sheet1 (2)'!$A:$H,'Sheet1 (2)'!$1:$7"},
        {{"_xlnm.Print_Area", 3}, "Notes!$A$1:$C$3"},  // moved along with its sheet
        {{"Total", -1}, "Sheet1!$D$4"},
    };
    EXPECT_EQ(names, expected);
    // The sheet that was active (Notes) stays active at its new position.
    EXPECT_EQ(back.activeTab(), 3);
    // Comparing whole files shows that opening, copying and saving elsewhere left the template
    // untouched.
    EXPECT_EQ(bytes(templatePath_), templateBytes_) << "the template was written";
}

TEST_F(WorkbookTest, RefusesBadCopies) {
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    // An unknown source sheet is refused with AutomationError, not FileError.
    EXPECT_THROW(book.copySheet("Nope", "Sheet1", "X"), rtl::AutomationError);
    // An unknown sheet to place the copy after is refused the same way.
    EXPECT_THROW(book.copySheet("Sheet1", "Nope", "X"), rtl::AutomationError);
    EXPECT_THROW(book.copySheet("Sheet1", "Sheet1", "notes"), rtl::AutomationError);  // names ignore case
    // A slash is not allowed in a sheet name.
    EXPECT_THROW(book.copySheet("Sheet1", "Sheet1", "a/b"), rtl::AutomationError);
    // A name of 32 characters is refused.
    EXPECT_THROW(book.copySheet("Sheet1", "Sheet1", std::string(32, 'x')), rtl::AutomationError);
    // Every refused copy left the book as it was: still two sheets, none added halfway.
    EXPECT_EQ(book.sheetNames().size(), 2u);
}

// The template already marks Notes as tabSelected, so activating the copy must also clear that
// flag. The copy, at index 1, becomes both the only selected tab and the active one.
TEST_F(WorkbookTest, ActivatingLeavesExactlyOneSelectedTab) {
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    book.copySheet("Sheet1", "Sheet1", "Sheet1 (2)");
    book.activate("Sheet1 (2)");
    EXPECT_EQ(book.activeSheet(), "Sheet1 (2)");
    book.saveAs(out());
    xlsxtest::Book back(out());
    EXPECT_EQ(back.selectedTabs(), std::vector<std::string>{"Sheet1 (2)"});
    EXPECT_EQ(back.activeTab(), 1);
}

TEST_F(WorkbookTest, CellsTakeTheirTypeAndKeepTheTemplateStyle) {
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    book.copySheet("Sheet1", "Sheet1", "Sheet1 (2)");
    const std::string s = "Sheet1 (2)";
    // A5 gets a plain number with no type, and its date look comes only from the template's style
    // 2 being kept.
    book.setDate(s, "A5", 45292);  // 2024-01-01, styled as a date by the template
    // Text is stored inline (t="inlineStr") instead of being added to the shared string table, as
    // the expectations below show.
    book.setText(s, "Q5", "パート");
    book.setNumber(s, "A4", 12.25);
    // D4 keeps style 1 but loses its formula, which is checked after the loop.
    book.setText(s, "D4", " 手当 ");   // replaces a formula
    // Neither row 20 nor the cell exists, and the expectation gives it style 4, the style of
    // column C.
    book.setNumber(s, "C20", 3);       // no such row: takes column C's style
    // Row 9 exists only as a styled, empty row in the template, and B9 takes that row's style 5.
    book.setNumber(s, "B9", 1);        // a styled row
    // BI43 to BI45 lie past the template's A1:D9 and get style 0. BI45 is the far corner of the
    // new dimension.
    book.setNumber(s, "BI43", -1500);  // beyond the used range
    book.setNumber(s, "BI44", 300000);
    book.setNumber(s, "BI45", 0.1);
    book.setText(s, "E2",
                 std::string("a\x01"
                             "b"));  // a control character cannot be stored
    book.saveAs(out());

    xlsxtest::Book back(out());
    struct Expect {
        const char* address;
        const char* type;
        const char* value;
        int style;
    };
    // type "" is a plain number, "inlineStr" is inline text and "s" is a shared-string index. A1
    // still refers to shared string 0, so the copy keeps the template's shared strings working.
    for (const Expect& e :
         {Expect{"A5", "", "45292", 2}, Expect{"Q5", "inlineStr", "パート", 3}, Expect{"A4", "", "12.25", 1},
          Expect{"D4", "inlineStr", " 手当 ", 1}, Expect{"C20", "", "3", 4}, Expect{"B9", "", "1", 5},
          Expect{"BI43", "", "-1500", 0}, Expect{"BI44", "", "300000", 0}, Expect{"BI45", "", "0.1", 0},
          Expect{"E2", "inlineStr", "ab", 0}, Expect{"A1", "s", "0", 0}}) {
        const xlsxtest::Cell c = back.cell(s, e.address);
        EXPECT_TRUE(c.present) << e.address;
        EXPECT_EQ(c.type, e.type) << e.address;
        EXPECT_EQ(c.value, e.value) << e.address;
        EXPECT_EQ(c.style, e.style) << e.address;
    }
    EXPECT_FALSE(back.cell(s, "D4").hasFormula);
    // The template's own sheet is untouched.
    EXPECT_FALSE(back.cell("Sheet1", "Q5").value.size());
    // Sheet1 keeps its formula even though the copy's D4 lost its own.
    EXPECT_TRUE(back.cell("Sheet1", "D4").hasFormula);

    // Rows and cells stay in order; the used range covers the new cells.
    const QDomDocument ws = back.doc(back.sheetPart(s));
    // Row numbers must strictly rise in document order. New rows such as 2 and 20 must be placed
    // between existing ones, not added at the end.
    int lastRow = 0;
    const QDomNodeList rows = ws.elementsByTagName("row");
    for (int i = 0; i < rows.count(); ++i) {
        const int r = rows.at(i).toElement().attribute("r").toInt();
        EXPECT_GT(r, lastRow);
        lastRow = r;
    }
    // The dimension grows from A1:D9 to take in E2, C20 and the BI column down to row 45.
    EXPECT_EQ(ws.elementsByTagName("dimension").at(0).toElement().attribute("ref"), "A1:BI45");
    QDomElement fourth;
    for (int i = 0; i < rows.count(); ++i)
        if (rows.at(i).toElement().attribute("r") == "4") fourth = rows.at(i).toElement();
    const QDomNodeList row4 = fourth.elementsByTagName("c");
    // Writing A4 and D4 replaced the existing cells; any duplicate or reordering would break the
    // count or the order.
    ASSERT_EQ(row4.count(), 2);
    EXPECT_EQ(row4.at(0).toElement().attribute("r"), "A4");
    EXPECT_EQ(row4.at(1).toElement().attribute("r"), "D4");
}

TEST_F(WorkbookTest, TheCalculationChainIsLeftOut) {
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    // A plain open and save is enough to drop the calculation chain.
    book.saveAs(out());
    xlsxtest::Book back(out());
    EXPECT_FALSE(back.hasEntry("xl/calcChain.xml"));
    // The workbook must have no relationship left pointing at the dropped part.
    for (const auto& [id, target] : back.workbookRelationships()) EXPECT_NE(target, "calcChain.xml");
    // With its Override gone, the name falls back to the Default for the xml extension.
    EXPECT_EQ(back.contentType("/xl/calcChain.xml"), "application/xml");  // no override left
    // [Content_Types].xml must remain the first entry in the zip.
    EXPECT_EQ(back.entryNames().front(), "[Content_Types].xml");
}

TEST_F(WorkbookTest, SavingReplacesTheTargetButNeverTheTemplate) {
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    book.setNumber("Sheet1", "A4", 99);
    {
        // An existing file at the target must be overwritten.
        std::ofstream old(out(), std::ios::binary);
        old << "an older ledger";
    }
    book.saveAs(out());
    EXPECT_EQ(xlsxtest::Book(out()).cell("Sheet1", "A4").value, "99");
    // No temporary file stays behind.
    int files = 0;
    // The folder must hold only template.xlsx and out.xlsx; a leftover temporary file would make
    // three.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 2);

    EXPECT_THROW(book.saveAs(templatePath_), rtl::FileError);
    // A path that reaches the template through "." is refused as well, so the check does not rest
    // on matching strings.
    EXPECT_THROW(book.saveAs((dir_ / "." / "template.xlsx").string()), rtl::FileError);
    // After both refusals the template bytes are still unchanged.
    EXPECT_EQ(bytes(templatePath_), templateBytes_);
    // A folder that is not there: nothing is written, the error says so.
    EXPECT_THROW(book.saveAs((dir_ / "missing" / "x.xlsx").string()), rtl::FileError);
}

TEST_F(WorkbookTest, OpeningSomethingElseFails) {
    // A missing file raises FileError.
    EXPECT_THROW(sheet::Workbook::open((dir_ / "none.xlsx").string()), rtl::FileError);
    const std::string text = (dir_ / "text.xlsx").string();
    std::ofstream(text) << "not a zip";
    // A file that is not a zip also raises FileError.
    EXPECT_THROW(sheet::Workbook::open(text), rtl::FileError);
    const std::string zip = (dir_ / "other.zip").string();
    xlsxtest::writeZip(zip, {{"readme.txt", "hello"}});
    // A readable zip without workbook parts raises AutomationError instead, which separates
    // container problems from content problems.
    EXPECT_THROW(sheet::Workbook::open(zip), rtl::AutomationError);
}

// The ledger's way at a larger count: every copy goes right after Sheet1, is
// activated and filled. Each must keep a part, a relationship id, a sheet id
// and print names of its own, and its own cells.
TEST_F(WorkbookTest, ManyCopiesKeepTheirOwnPartsIdsNamesAndCells) {
    constexpr int kCopies = 40;
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    // The names run from "Sheet1 (2)" to "Sheet1 (41)". Each copy goes right after Sheet1, so they
    // end up in reverse order.
    for (int k = 2; k <= kCopies + 1; ++k) {
        const std::string name = "Sheet1 (" + std::to_string(k) + ")";
        book.copySheet("Sheet1", "Sheet1", name);
        book.activate(name);
        book.setNumber(name, "A4", k);
        book.setText(name, "Q5", "社員" + std::to_string(k));
        book.setNumber(name, "C20", k * 10);  // a row the template has not
    }
    book.saveAs(out());

    xlsxtest::Book back(out());
    std::vector<std::string> expectedNames{"Sheet1"};
    // The expected order is Sheet1, then the copies from 41 down to 2, then Notes: 42 sheets in
    // all.
    for (int k = kCopies + 1; k >= 2; --k) expectedNames.push_back("Sheet1 (" + std::to_string(k) + ")");
    expectedNames.push_back("Notes");
    ASSERT_EQ(back.sheetNames(), expectedNames);

    std::set<std::string> parts, sheetIds;
    // A repeated sheetId would fold in the set and make its size fall below 42.
    const QDomNodeList entries = back.doc("xl/workbook.xml").elementsByTagName("sheet");
    for (int i = 0; i < entries.count(); ++i)
        sheetIds.insert(entries.at(i).toElement().attribute("sheetId").toStdString());
    EXPECT_EQ(sheetIds.size(), expectedNames.size());
    // Relationship ids are unique (the map would fold a repeated one) and each
    // sheet's id leads to a part of its own.
    EXPECT_EQ(
        back.workbookRelationships().size(),
        static_cast<std::size_t>(back.doc("xl/_rels/workbook.xml.rels").elementsByTagName("Relationship").count()));
    const auto names = back.definedNames();
    for (std::size_t i = 0; i < expectedNames.size(); ++i) {
        const std::string& name = expectedNames[i];
        const std::string part = back.sheetPart(name);
        EXPECT_TRUE(back.hasEntry(part)) << name;
        EXPECT_TRUE(parts.insert(part).second) << name << " shares " << part;
        EXPECT_EQ(back.contentType("/" + part), kWorksheetCt) << name;
        if (name == "Sheet1" || name == "Notes") continue;
        // substr(8) skips "Sheet1 (", and stoi stops at the closing parenthesis, so "Sheet1 (17)"
        // gives 17.
        const int k = std::stoi(name.substr(8));
        EXPECT_EQ(back.cell(name, "A4").value, std::to_string(k)) << name;
        EXPECT_EQ(back.cell(name, "A4").style, 1) << name;
        EXPECT_EQ(back.cell(name, "Q5").value, "社員" + std::to_string(k)) << name;
        EXPECT_EQ(back.cell(name, "C20").value, std::to_string(k * 10)) << name;
        EXPECT_EQ(back.cell(name, "C20").style, 4) << name;  // column C's
        EXPECT_TRUE(back.cell(name, "D4").hasFormula) << name;
        // Copy k stands at index i = kCopies + 2 - k; for example "Sheet1 (41)" is at 1 and
        // "Sheet1 (2)" at 40.
        EXPECT_EQ(names.at({"_xlnm.Print_Area", static_cast<int>(i)}), "'" + name + "'!$A$1:$BL$44");
    }
    // Notes ends at index 41, behind all 40 copies.
    EXPECT_EQ(names.at({"_xlnm.Print_Area", kCopies + 1}), "Notes!$A$1:$C$3");
    // The last copy activated is the one selected tab, and the active one.
    EXPECT_EQ(back.selectedTabs(), std::vector<std::string>{"Sheet1 (" + std::to_string(kCopies + 1) + ")"});
    // The last copy activated, "Sheet1 (41)", is at index 1.
    EXPECT_EQ(back.activeTab(), 1);
    // Sheet1 still holds the template's 7, even though every copy was given its own A4.
    EXPECT_EQ(back.cell("Sheet1", "A4").value, "7");
}

// Writing goes back and forth between sheets; a sheet copied after it was
// written carries what it held then, and not what it is given afterwards.
TEST_F(WorkbookTest, SheetsWrittenAgainAndCopiedAfterWritingKeepEveryCell) {
    sheet::Workbook book = sheet::Workbook::open(templatePath_);
    book.copySheet("Sheet1", "Sheet1", "A");
    // B is placed after A rather than after Sheet1, so the order becomes Sheet1, A, B.
    book.copySheet("Sheet1", "A", "B");
    book.setNumber("A", "A4", 1);
    book.setText("B", "Q5", "b");
    book.setText("A", "Q5", " a ");
    book.setNumber("A", "C20", 5);
    // "A copy" is copied from A but placed after B. It takes A's cells as they are now: A4 = 1, Q5
    // = " a " and C20 = 5.
    book.copySheet("A", "B", "A copy");
    // "A copy" must still show 1 for A4 after this write to A.
    book.setNumber("A", "A4", 2);
    book.setNumber("Notes", "B2", 7);  // a sheet whose cell area is empty
    book.setText("A copy", "E2", "copy");
    book.saveAs(out());

    xlsxtest::Book back(out());
    EXPECT_EQ(back.sheetNames(), (std::vector<std::string>{"Sheet1", "A", "B", "A copy", "Notes"}));
    struct Expect {
        const char* sheet;
        const char* address;
        const char* value;
    };
    // B was copied from Sheet1 before A changed, so B's A4 is the template's 7 and its C20 is
    // empty.
    for (const Expect& e :
         {Expect{"A", "A4", "2"}, Expect{"A", "Q5", " a "}, Expect{"A", "C20", "5"}, Expect{"B", "Q5", "b"},
          Expect{"B", "A4", "7"}, Expect{"B", "C20", ""}, Expect{"A copy", "A4", "1"}, Expect{"A copy", "Q5", " a "},
          Expect{"A copy", "C20", "5"}, Expect{"A copy", "E2", "copy"}, Expect{"Notes", "B2", "7"},
          Expect{"Sheet1", "A4", "7"}, Expect{"Sheet1", "Q5", ""}}) {
        EXPECT_EQ(back.cell(e.sheet, e.address).value, e.value) << e.sheet << "!" << e.address;
    }
    const auto range = [&](const char* sheet) {
        return back.doc(back.sheetPart(sheet)).elementsByTagName("dimension").at(0).toElement().attribute("ref");
    };
    // A gained Q5 and C20, so its range is A1:Q20. B gained only Q5, inside the template's nine
    // rows, giving A1:Q9. "A copy" inherits A's range.
    EXPECT_EQ(range("A"), "A1:Q20");
    EXPECT_EQ(range("B"), "A1:Q9");
    EXPECT_EQ(range("A copy"), "A1:Q20");
}

// Worksheet XML as other programs may write it: a namespace prefix, single
// quotes, a comment and a processing instruction, a CDATA section, cells
// without addresses, no sheet views. New elements take the sheet's prefix,
// everything else stays.
TEST_F(WorkbookTest, SheetXmlWrittenAnotherWayIsEditedInItsOwnTerms) {
    // The row 5 cells have no r attribute, so they can be placed only by their position.
    const std::string notes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><!-- by hand -->"
        "<x:sheetPr/><x:dimension ref='A2:B5'/>"
        "<x:sheetData>\n"
        "<x:row r='2' spans='1:2'><x:c r='B2' s='3'><x:is><x:t><![CDATA[a < b]]></x:t></x:is></x:c><?keep "
        "it?></x:row>\n"
        "<x:row r=\"5\"><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c></x:row>\n"
        "</x:sheetData></x:worksheet>";
    sheet::Workbook book = sheet::Workbook::open(variant("prefixed.xlsx", "xl/worksheets/sheet2.xml", notes));
    // B5 replaces the second cell of row 5 and, as the expected map shows, gains r="B5".
    book.setNumber("Notes", "B5", 20);  // the second cell of row 5, which has no address
    book.setText("Notes", "A3", "x & y");
    book.setNumber("Notes", "C2", 3);
    book.activate("Notes");
    book.saveAs(out());

    xlsxtest::Book back(out());
    const QDomDocument ws = back.doc(back.sheetPart("Notes"));
    std::map<std::string, std::pair<std::string, std::string>> cells;  // address -> (style, text)
    const QDomNodeList cs = ws.elementsByTagName("x:c");
    for (int i = 0; i < cs.count(); ++i) {
        const QDomElement c = cs.at(i).toElement();
        // Cells without r are keyed "?" plus their index in document order. The first cell of row
        // 5 is fourth, so its key is "?3".
        cells[c.attribute("r", "?" + QString::number(i)).toStdString()] = {c.attribute("s").toStdString(),
                                                                           c.text().toStdString()};
    }
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"B2", {"3", "a < b"}}, {"C2", {"", "3"}}, {"A3", {"", "x & y"}}, {"?3", {"", "1"}}, {"B5", {"", "20"}}};
    EXPECT_EQ(cells, expected);
    QStringList order;
    for (QDomElement e = ws.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName();
    // The new sheetViews element takes the x: prefix and is placed after dimension and before
    // sheetData.
    EXPECT_EQ(order, (QStringList{"x:sheetPr", "x:dimension", "x:sheetViews", "x:sheetData"}));
    EXPECT_EQ(ws.elementsByTagName("x:sheetView").at(0).toElement().attribute("tabSelected"), "1");
    QStringList rows;
    const QDomNodeList rs = ws.elementsByTagName("x:row");
    for (int i = 0; i < rs.count(); ++i) rows << rs.at(i).toElement().attribute("r");
    EXPECT_EQ(rows, (QStringList{"2", "3", "5"}));
    // Row 2 gained C2 and has lost its spans attribute.
    EXPECT_FALSE(rs.at(0).toElement().hasAttribute("spans"));
    // C2 widens the range from A2:B5 to A2:C5.
    EXPECT_EQ(ws.elementsByTagName("x:dimension").at(0).toElement().attribute("ref"), "A2:C5");
    // Indent -1 serializes with no added whitespace, so the comment and processing instruction can
    // be found exactly as written.
    const QString text = QString::fromUtf8(ws.toByteArray(-1));
    EXPECT_TRUE(text.contains("<!-- by hand -->"));
    EXPECT_TRUE(text.contains("<?keep it?>"));
    // The sheet that was selected before no longer is.
    EXPECT_EQ(back.selectedTabs(), std::vector<std::string>{});
    // Notes, at index 1, is the active tab.
    EXPECT_EQ(back.activeTab(), 1);
}

// A sheet whose XML cannot be read, or whose cells cannot be placed, is
// refused when it is written or copied; the rest of the workbook still saves.
TEST_F(WorkbookTest, UnreadableSheetsAreRefusedWhenWrittenOrCopied) {
    const std::string ws = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const struct {
        const char* name;
        std::string xml;
        const char* refused;  // the cell whose writing is refused
        const char* written;  // one that can still be written ("" for none)
        bool copied;          // the sheet can still be copied
    } cases[] = {
        {"NotWellFormed", ws + "<sheetData><row r=\"1\"></sheetData></worksheet>", "A1", "", false},
        {"NoCellArea", ws + "<sheetViews/></worksheet>", "A1", "", true},
        {"UnreadableAddressBeforeTheCell", ws + "<sheetData><row r=\"1\"><c r=\"1A\"/></row></sheetData></worksheet>",
         "B1", "A2", true},
    };
    for (const auto& c : cases) {
        sheet::Workbook book =
            sheet::Workbook::open(variant(std::string(c.name) + ".xlsx", "xl/worksheets/sheet2.xml", c.xml));
        EXPECT_THROW(book.setNumber("Notes", c.refused, 1), rtl::AutomationError) << c.name;
        if (*c.written) {
            EXPECT_NO_THROW(book.setNumber("Notes", c.written, 2)) << c.name;
        }
        if (c.copied) {
            EXPECT_NO_THROW(book.copySheet("Notes", "Notes", "Notes (2)")) << c.name;
        } else {
            EXPECT_THROW(book.copySheet("Notes", "Notes", "Notes (2)"), rtl::AutomationError) << c.name;
        }
        // After refusals on Notes, Sheet1 still takes a value and the whole book still saves, so a
        // failure on one sheet does not spoil the others.
        book.setNumber("Sheet1", "A4", 3);
        book.saveAs(out(c.name));
        xlsxtest::Book back(out(c.name));
        EXPECT_EQ(back.cell("Sheet1", "A4").value, "3") << c.name;
        if (*c.written) {
            EXPECT_EQ(back.cell("Notes", c.written).value, "2") << c.name;
        }
    }
}

}  // namespace
