/*
 * Owns the program's one data module. Its constructor binds every dataset to a connection and
 * every data source to its dataset. setUp then registers them in the lists that findDataset and
 * findDataSource search, and gives each one its SQL or table name and its persistent fields, taken
 * from the schema definitions. Several datasets also get a name lookup that turns an employee
 * number into E_NAME through emp_tanka or Qemp_tankaS2. createDataModule1 and destroyDataModule1
 * make and drop the global DataModule1, and dataModule prefers a module passed to it over the
 * global one.
 */
#include "data/DB_Acs.h"

#include <initializer_list>

#include "data/schema.h"
#include "rtl/errors.h"

namespace data {

// Null until createDataModule1 runs and again after destroyDataModule1; dataModule throws rather
// than dereference it while it is null.
TDataModule1* DataModule1 = nullptr;

// Any module already present is destroyed first, so pointers and references taken from it before
// this call no longer refer to a live module.
TDataModule1* createDataModule1() {
    destroyDataModule1();
    DataModule1 = new TDataModule1();
    return DataModule1;
}

void destroyDataModule1() {
    delete DataModule1;
    DataModule1 = nullptr;
}

// A module passed in always wins. The global one is used only when none is given, and rtl::Error
// is thrown when that is null too.
TDataModule1& dataModule(TDataModule1* given) {
    if (given) return *given;
    if (!DataModule1) throw rtl::Error("データモジュールがありません。");
    return *DataModule1;
}

namespace {

// Copies only the name, kind, width and display format; the column's primaryKey flag is not
// carried into the dataset field.
db::FieldDef fieldOf(const ColumnDef& c) {
    db::FieldDef f;
    f.name = c.name;
    f.kind = c.kind;
    f.width = c.width;
    f.displayFormat = c.displayFormat;
    return f;
}

// The persistent column list of a table (all of its columns, or the named ones).
void addFields(db::Dataset& ds, const TableDef& def, std::initializer_list<const char*> only = {}) {
    // With an empty list every column goes in, in definition order; otherwise only the named
    // columns go in, in the order of the list.
    if (only.size() == 0) {
        for (const ColumnDef& c : def.columns) ds.addField(fieldOf(c));
        return;
    }
    // find returns nullptr for an unknown name and the result is dereferenced here, so each name
    // passed must be a column of def.
    for (const char* name : only) ds.addField(fieldOf(*def.find(name)));
}

// A name column looked up in an employee source by employee number.
void addNameLookup(db::Dataset& ds, const char* name, int width, const char* keyField, db::Dataset& source) {
    // The lookup field shows E_NAME of the source row whose E_NO equals this dataset's keyField
    // value. For example, keyField S_TANCOD holding 42 shows the name of employee E_NO 42.
    db::LookupDef l;
    l.name = name;
    l.kind = db::FieldKind::Text;
    l.width = width;
    l.keyField = keyField;
    l.lookupDataset = &source;
    l.lookupKeyField = "E_NO";
    l.lookupResultField = "E_NAME";
    ds.addLookupField(l);
}

}  // namespace

// The path goes into the Jet OLE DB 4.0 string as it is, without quoting, with the connection
// opened read-write.
std::string TDataModule1::workingConnectionString(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Mode=ReadWrite;Persist Security Info=False;";
}

void TDataModule1::setDatabasePath(const std::string& path) {
    // The connection opens the path itself; the text only shows it.
    ADOConnection1.setDatabasePath(path, db::Access::ReadWrite, workingConnectionString(path));
}

// Every dataset sits on ADOConnection1 except ADOQuery1, the only one on ADOConnection2. Each data
// source is bound to the dataset named after it, and DataSource1 is bound to ADOTable1.
TDataModule1::TDataModule1()
    : Query1(&ADOConnection1, "Query1"),
      Query11(&ADOConnection1, "Query11"),
      Query12(&ADOConnection1, "Query12"),
      QueryCnt(&ADOConnection1, "QueryCnt"),
      Table2(&ADOConnection1, "Table2"),
      ADOQuery1(&ADOConnection2, "ADOQuery1"),
      ADOTable1(&ADOConnection1, "ADOTable1"),
      TimeCardInp(&ADOConnection1, "TimeCardInp"),
      Company(&ADOConnection1, "Company"),
      Job_kbn(&ADOConnection1, "Job_kbn"),
      Qjob_kbn(&ADOConnection1, "Qjob_kbn"),
      emp_mas(&ADOConnection1, "emp_mas"),
      emp_tanka(&ADOConnection1, "emp_tanka"),
      Qemp_tanka(&ADOConnection1, "Qemp_tanka"),
      Q_emp_tankaP(&ADOConnection1, "Q_emp_tankaP"),
      QSemp_tanka(&ADOConnection1, "QSemp_tanka"),
      Qemp_tankaS(&ADOConnection1, "Qemp_tankaS"),
      Qemp_tankaS2(&ADOConnection1, "Qemp_tankaS2"),
      kimu_tran(&ADOConnection1, "kimu_tran"),
      Qkimu_tran(&ADOConnection1, "Qkimu_tran"),
      sum_tran(&ADOConnection1, "sum_tran"),
      sum_tran2(&ADOConnection1, "sum_tran2"),
      Qsum_tran(&ADOConnection1, "Qsum_tran"),
      sum_tran_t(&ADOConnection1, "sum_tran_t"),
      Qtitle_mas(&ADOConnection1, "Qtitle_mas"),
      sys_mas(&ADOConnection1, "sys_mas"),
      flg_teate(&ADOConnection1, "flg_teate"),
      flg_work(&ADOConnection1, "flg_work"),
      flg_zeiyn(&ADOConnection1, "flg_zeiyn"),
      Q_zei_mas(&ADOConnection1, "Q_zei_mas"),
      Q_zei_masB(&ADOConnection1, "Q_zei_masB"),
      Q_zei_masS(&ADOConnection1, "Q_zei_masS"),
      minus_dat(&ADOConnection1, "minus_dat"),
      day_work(&ADOConnection1, "day_work"),
      gensen(&ADOConnection1, "gensen"),
      Q_gensen(&ADOConnection1, "Q_gensen"),
      DSCompany(&Company, "DSCompany"),
      DSJob_kbn(&Job_kbn, "DSJob_kbn"),
      DSemp_mas(&emp_mas, "DSemp_mas"),
      DSemp_tanka(&emp_tanka, "DSemp_tanka"),
      DSQemp_tanka(&Qemp_tanka, "DSQemp_tanka"),
      DSQ_emp_tankaP(&Q_emp_tankaP, "DSQ_emp_tankaP"),
      DS_kimu_tran(&kimu_tran, "DS_kimu_tran"),
      DSQkimu_tran(&Qkimu_tran, "DSQkimu_tran"),
      DSsum_tran(&sum_tran, "DSsum_tran"),
      DSQsum_tran(&Qsum_tran, "DSQsum_tran"),
      DSsum_tran_t(&sum_tran_t, "DSsum_tran_t"),
      DSQtitle_mas(&Qtitle_mas, "DSQtitle_mas"),
      DSsys_mas(&sys_mas, "DSsys_mas"),
      DSflg_teate(&flg_teate, "DSflg_teate"),
      DSflg_work(&flg_work, "DSflg_work"),
      DSflg_zeiyn(&flg_zeiyn, "DSflg_zeiyn"),
      DS_minus_dat(&minus_dat, "DS_minus_dat"),
      DSday_work(&day_work, "DSday_work"),
      DSgensen(&gensen, "DSgensen"),
      DSTimeCardInp(&TimeCardInp, "DSTimeCardInp"),
      DataSource1(&ADOTable1, "DataSource1") {
    // Runs only after every member is constructed, since setUp ties datasets to each other across
    // the module, such as the lookups into emp_tanka and Qemp_tankaS2.
    setUp();
}

TDataModule1::~TDataModule1() {
    // Datasets first (they post nothing: closing discards unposted changes),
    // then the connections.
    for (db::Dataset* ds : datasets_) ds->close();
    // ADOConnection2 is closed as well, though in this module only ADOQuery1 uses it.
    ADOConnection1.close();
    ADOConnection2.close();
}

void TDataModule1::setUp() {
    // The destructor closes exactly the datasets in this list and findDataset searches only it, so
    // a new dataset member must be added here too.
    datasets_ = {&Query1,     &Query11,     &Query12,      &QueryCnt,    &Table2,      &ADOQuery1,
                 &ADOTable1,  &TimeCardInp, &Company,      &Job_kbn,     &Qjob_kbn,    &emp_mas,
                 &emp_tanka,  &Qemp_tanka,  &Q_emp_tankaP, &QSemp_tanka, &Qemp_tankaS, &Qemp_tankaS2,
                 &kimu_tran,  &Qkimu_tran,  &sum_tran,     &sum_tran2,   &Qsum_tran,   &sum_tran_t,
                 &Qtitle_mas, &sys_mas,     &flg_teate,    &flg_work,    &flg_zeiyn,   &Q_zei_mas,
                 &Q_zei_masB, &Q_zei_masS,  &minus_dat,    &day_work,    &gensen,      &Q_gensen};
    // Searched by findDataSource; nothing else in this module reads this list.
    dataSources_ = {&DSCompany,    &DSJob_kbn,     &DSemp_mas,  &DSemp_tanka, &DSQemp_tanka, &DSQ_emp_tankaP,
                    &DS_kimu_tran, &DSQkimu_tran,  &DSsum_tran, &DSQsum_tran, &DSsum_tran_t, &DSQtitle_mas,
                    &DSsys_mas,    &DSflg_teate,   &DSflg_work, &DSflg_zeiyn, &DS_minus_dat, &DSday_work,
                    &DSgensen,     &DSTimeCardInp, &DataSource1};

    // Counting query: one long column Expr1000.
    QueryCnt.sql().add("SELECT COUNT(*) FROM 区分");
    // The counting SQL is only a placeholder. countRows replaces it on each use and reads the
    // result back through this Expr1000 field.
    QueryCnt.addField({"Expr1000", db::FieldKind::Long, 0, "", ""});

    // Punches.
    ADOTable1.setTableName("タイムカード");
    // ADOTable1 and TimeCardInp both carry the punch table. Only TimeCardInp has the name lookup
    // by IDコード, the calculated InOut_flg field and the two event handlers.
    addFields(ADOTable1, table("タイムカード"));

    TimeCardInp.sql().add("SELECT * FROM タイムカード");
    addFields(TimeCardInp, table("タイムカード"));
    addNameLookup(TimeCardInp, "E_NAME", 20, "IDコード", emp_tanka);
    TimeCardInp.addCalculatedField({"InOut_flg", db::FieldKind::Text, 4, "", ""});
    TimeCardInp.onCalcFields = [this](db::Dataset& ds) { TimeCardInpCalcFields(ds); };
    TimeCardInp.beforePost = [this](db::Dataset& ds) { TimeCardInpBeforePost(ds); };

    // Masters.
    Company.setTableName("会社");
    addFields(Company, table("会社"));
    Job_kbn.setTableName("区分");
    addFields(Job_kbn, table("区分"));
    Qjob_kbn.sql().add("SELECT * FROM 区分");
    addFields(Qjob_kbn, table("区分"));
    emp_mas.setTableName("個人");
    addFields(emp_mas, table("個人"));

    const TableDef& emp = table("emp_tanka");
    emp_tanka.setTableName("emp_tanka");
    emp_tanka.setIndexFieldNames("E_NO");
    addFields(emp_tanka, emp);
    // Qemp_tanka and Q_emp_tankaP run the same SQL, listing only employees whose E_DROPKBN is '1';
    // Q_emp_tankaP keeps just seven persistent columns.
    Qemp_tanka.sql().add("SELECT * FROM emp_tanka WHERE E_DROPKBN = '1' ORDER BY E_NO");
    addFields(Qemp_tanka, emp);
    Q_emp_tankaP.sql().add("SELECT * FROM emp_tanka WHERE E_DROPKBN = '1' ORDER BY E_NO");
    addFields(Q_emp_tankaP, emp, {"E_NO", "E_TANCOD", "E_NAME", "E_CARDNO", "E_JOBKBN", "E_DROPKBN", "PRT_FLG"});
    // QSemp_tanka, Qemp_tankaS and Qemp_tankaS2 read all of emp_tanka without a filter;
    // Qemp_tankaS2 is also the name source of sum_tran2.
    QSemp_tanka.sql().add("SELECT * FROM emp_tanka");
    addFields(QSemp_tanka, emp);
    // Its master source (DSsum_tran) has no effect: the SQL takes no parameter.
    Qemp_tankaS.sql().add("SELECT * FROM emp_tanka");
    addFields(Qemp_tankaS, emp);
    Qemp_tankaS2.sql().add("SELECT * FROM emp_tanka");
    addFields(Qemp_tankaS2, emp);

    // Attendance and pay records.
    kimu_tran.setTableName("kimu_tran");
    addFields(kimu_tran, table("kimu_tran"));
    // Ordered by employee, then by date, with TNAME looked up from emp_tanka by K_TANCOD.
    Qkimu_tran.sql().add("SELECT * FROM kimu_tran ORDER BY K_TANCOD,K_DATE");
    addFields(Qkimu_tran, table("kimu_tran"));
    addNameLookup(Qkimu_tran, "TNAME", 20, "K_TANCOD", emp_tanka);

    const TableDef& sum = table("sum_tran");
    sum_tran.setTableName("sum_tran");
    sum_tran.setIndexFieldNames("S_TANCOD");
    addFields(sum_tran, sum);
    // S_NAME and TNAME are the same E_NAME lookup by S_TANCOD, here at width 16 rather than the 20
    // used for punches and attendance.
    addNameLookup(sum_tran, "S_NAME", 16, "S_TANCOD", emp_tanka);
    addNameLookup(sum_tran, "TNAME", 16, "S_TANCOD", emp_tanka);

    // A second dataset on the same sum_tran table with its own cursor; its TNAME comes from
    // Qemp_tankaS2 instead of emp_tanka.
    sum_tran2.setTableName("sum_tran");
    sum_tran2.setIndexFieldNames("S_TANCOD");
    addFields(sum_tran2, sum);
    addNameLookup(sum_tran2, "TNAME", 16, "S_TANCOD", Qemp_tankaS2);

    Qsum_tran.sql().add("SELECT * FROM sum_tran ORDER BY S_SEQNO,S_TANCOD");
    // Copies the sum_tran columns but declares S_DATE as fixed text of width 5, where the table
    // definition stores Text of width 8. Every other column is as defined.
    for (const ColumnDef& c : sum.columns) {
        db::FieldDef f = fieldOf(c);
        if (c.name == "S_DATE") {
            f.kind = db::FieldKind::FixedText;
            f.width = 5;
        }
        Qsum_tran.addField(f);
    }
    addNameLookup(Qsum_tran, "S_NAME", 16, "S_TANCOD", emp_tanka);

    // sum_tran_t is the view built by sumTranTViewSql. Its fields therefore come from
    // sumTranTView, because table() does not list it.
    sum_tran_t.setTableName("sum_tran_t");
    // S_DATE keeps the stored width here, so no key is cut on the slips.
    addFields(sum_tran_t, sumTranTView());
    addNameLookup(sum_tran_t, "S_NAME", 16, "S_TANCOD", emp_tanka);

    // Captions, settings, code lists, tax tables.
    Qtitle_mas.sql().add("SELECT * FROM title_mas WHERE CODE = 1");
    // Only the caption row whose CODE is 1 is read.
    addFields(Qtitle_mas, table("title_mas"));
    sys_mas.setTableName("sys_mas");
    addFields(sys_mas, table("sys_mas"));

    const TableDef& flg = table("flg_data");
    // flg_teate reads code list 1 in no set order, while flg_work (list 4) and flg_zeiyn (list 5)
    // are ordered by FLG_NUM. All three carry only FLG_NUM and FLG_DAT.
    flg_teate.sql().add("SELECT FLG_NUM,FLG_DAT FROM flg_data WHERE FLG_COD = 1");
    addFields(flg_teate, flg, {"FLG_NUM", "FLG_DAT"});
    flg_work.sql().add("SELECT FLG_NUM,FLG_DAT FROM flg_data WHERE FLG_COD = 4 ORDER BY FLG_NUM");
    addFields(flg_work, flg, {"FLG_NUM", "FLG_DAT"});
    flg_zeiyn.sql().add("SELECT FLG_NUM,FLG_DAT FROM flg_data WHERE FLG_COD = 5 ORDER BY FLG_NUM");
    addFields(flg_zeiyn, flg, {"FLG_NUM", "FLG_DAT"});

    // zei_mas and zei_masB share one column layout (zeiMas), while zei_masS has its own; all three
    // are read in code order.
    Q_zei_mas.sql().add("SELECT * FROM zei_mas Order By code");
    addFields(Q_zei_mas, table("zei_mas"));
    Q_zei_masB.sql().add("SELECT * FROM zei_masB Order By code");
    addFields(Q_zei_masB, table("zei_masB"));
    Q_zei_masS.sql().add("SELECT * FROM zei_masS Order By code");
    addFields(Q_zei_masS, table("zei_masS"));

    // Deduction slips and report tables.
    minus_dat.setTableName("minus_dat");
    addFields(minus_dat, table("minus_dat"));
    day_work.setTableName("day_work");
    addFields(day_work, table("day_work"));
    // gensen and Q_gensen both read the whole withholding table with the same fields.
    gensen.setTableName("gensen");
    addFields(gensen, table("gensen"));
    Q_gensen.sql().add("SELECT * FROM gensen");
    addFields(Q_gensen, table("gensen"));
}

// Linear search by name over datasets_. The first match wins, and nullptr means there is no such
// dataset.
db::Dataset* TDataModule1::findDataset(std::string_view name) {
    for (db::Dataset* ds : datasets_)
        if (ds->name() == name) return ds;
    return nullptr;
}

// The same search over dataSources_, returning nullptr when no data source has that name.
db::DataSource* TDataModule1::findDataSource(std::string_view name) {
    for (db::DataSource* s : dataSources_)
        if (s->name() == name) return s;
    return nullptr;
}

// An 入退 value of '0' shows 出勤 and '1' shows 退出; this handler sets nothing in InOut_flg for any
// other value.
void TDataModule1::TimeCardInpCalcFields(db::Dataset& dataSet) {
    const std::string inOut = dataSet.fieldByName("入退").asString();
    if (inOut == "0") dataSet.fieldByName("InOut_flg").setValue("出勤");
    else if (inOut == "1") dataSet.fieldByName("InOut_flg").setValue("退出");
}

// Defaults are filled in only when 異例コード is empty. Then 異例コード and 秒 become '00' and CR becomes
// '0', so 秒 is overwritten even if it held a value. A non-empty 異例コード leaves all three fields
// alone.
void TDataModule1::TimeCardInpBeforePost(db::Dataset& dataSet) {
    if (dataSet.fieldByName("異例コード").asString().empty()) {
        dataSet.fieldByName("異例コード").setValue("00");
        dataSet.fieldByName("秒").setValue("00");
        dataSet.fieldByName("CR").setValue("0");
    }
}

}  // namespace data
