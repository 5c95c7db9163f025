// Every table the program creates, held against the definitions its users rely on: the fields
// (name, type, width, decimals) and the index tags (name, key, filter, order). The definitions
// below are written out here, from what the forms, pickers, reports and programs read and write,
// and not taken from the catalogue; the demo data folder the program makes must pass the same
// comparison and hold records in every table something reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "data/catalogue.h"
#include "data/catalogue_family.h"
#include "data/demo_data.h"
#include "support/temp_folder.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"

namespace {

// What the demo data folder must hold in a table.
enum class Rows {
  // The demo folder must hold more than zero records; the exact number is left open.
  Some,  // something reads it: at least one record
  // No record count is checked, so a filled table passes as well as an empty one. The catalogue
  // must still not flag it as a one-record table.
  Any,   // only written into as a calling form's record, or an archive: may be empty
  // Checked twice: the catalogue's oneRecord flag has to be set for exactly these tables, and the
  // demo folder must hold one record in each, neither none nor two.
  One,   // a one-record table
};

// Fields: "name:T" where T is C, N, D, M, L, ? (text or memo) or * (any); a width follows C and N when it
// is fixed ("C16", "N7", "N8.3"), and ".d" alone fixes only the decimals ("N.2"). A leading "+"
// marks a field the table keeps where its structure is otherwise open (a layout or a counter
// needs it). Tags: "name=key" separated by ";", with " desc" for a descending tag; "+" as above.
struct Expected {
  // Written in lower case and compared letter for letter with the name in the catalogue. Only the
  // search for the file on disk ignores case.
  const char* table;
  Rows rows;
  // The order of the words does not matter, because fields are looked up by name. The list must be
  // complete, though: a field the table has but the list lacks counts as a difference.
  const char* fields;
  // Here the order does matter, since tags are compared position by position. Leaving the member
  // out means the table must have no tags at all, as with zloghist.
  const char* tags = "";
};

// The structure numbers, the road location of a work-sheet line and a caller's address recur.
#define STRUCTURES " culv_no:C20 bridge:C20 guard_no:C20 sign_no:C20"
// The leading space is needed because adjacent literals are joined without a gap. Without it,
// "lname:C15" followed by this macro would read as the single word "lname:C15ad1:C"; the width
// would still parse as 15, but ad1 would drop out of the expected fields and be reported as not
// defined. For the same reason, text that follows the macro starts with its own space.
#define ADDRESS " ad1:C ad2:C city:C state:C zip:C"
// Shared by zlog and zloghist, so a field added here is demanded of both the log and its archive.
// The entries mix fixed and open parts: logno:C10 fixes the width, payables:N.2 fixes two decimals
// but no width, and picfile:? takes either text or memo.
#define LOG_FIELDS                                                                                               \
  "logno:C10 date:D time:C8 takeby:C30 dept:C30 who:C30 cname:C40 phone:C12 ext:C6 phone2:C12 ext2:C6 "        \
  "priority:C30 notes:M dated:D ad1:C30 ad2:C30 city:C state:C2 zip:C10 opno:C3 opcode:N8.3 opdesc:C30 "      \
  "fname:C15 lname:C15 vendorno:N7 fax:C12 email:C60 route:C7 rdname:C32 location:C30 toloc:C30 "              \
  "log_point:N.4 loccode:C15 twp:C3 datedue:D wonumber:C16 callinst:C60 loc2:C60 culv_no:C20 bridge:C20 "     \
  "sign_no:C20 guard_no:C20 invoice:C15 payables:N.2 receivable:N.2 actions:M contact:D posfeed:C1 "           \
  "picfile:? picfile2:? pic1cap:C40 pic2cap:C40 gpspic:? latitude:N20.8 longitude:N20.8 gpsdate:D "          \
  "gpsnotes:M address:? pdffile:? sort1:C sort2:C"

// Compared with the program in both directions: a created table without an entry fails, and so
// does an entry whose table is not created. A new table therefore needs its entry here in the same
// change. The dfilter table is kept apart because it is looked for in the program folder and not
// in the data folder.
const Expected kTables[] = {
    // --- the module's own tables ---
    {"zlog", Rows::Some, LOG_FIELDS,
     "logno=logno;date1=date;takeby=takeby;who=who;dept=dept;phone=phone;phone2=phone2;cname=cname;"
     "name1=lname+fname;opcode=opno+STR(opcode,8,3)+opdesc;route=route+rdname;datedue=datedue;"
     "city=city+state+opno+STR(opcode,8,3);wonumber=wonumber;priority=priority+DTOS(date);rdname=rdname+route;"
     "datedes=date desc;twp=twp+DTOS(date);ad1=ad1+city+state+zip;dated=dated"},
    {"zloghist", Rows::Any, LOG_FIELDS},
    {"zname", Rows::Some,
     "job:C12 fname:C15 lname:C15 ad1:C30 ad2:C30 city:C30 state:C2 zip:C10 hphone:C12 wphone:C12 comments:C30 "
     "mcode:C1 unit:C3 custom1:C8 custom2:C8 custom3:C15 custom4:C15 custom5:C5 vendorno:N7 emp:N5 emp14c:C14 "
     "vend14c:C14 supnam:C40 fedid:C12 email:C30 fax:C12 notes:M",
     "iwork=wphone;clname=lname+fname;nemp=STR(emp,5)+emp14c;nvend=STR(vendorno,7)+vend14c;izip=zip;"
     "hphone=hphone;munit=unit;name8=supnam"},
    {"zuser", Rows::Some, "id:C30 lastname:C15 firstname:C15 title:C30", "id1=id;lastname=lastname"},
    {"zdept", Rows::Some, "department:C30 supervisor:C40 supertitle:C40 deptabr:C3 deptabrn:N4",
     "department=department;deptabr=deptabr;deptabrn=STR(deptabrn,4)"},
    {"zprior", Rows::Some, "assignment:C30 overdue_in:N3", "assignment=assignment"},
    {"town", Rows::Some,
     "unit:C3 tname:C40 fname:C15 lname:C15 ad1:C30 ad2:C30 city:C15 state:C2 zip:C10 phone:C12 fax:C12 "
     "fedid:C12 comments:C30 balance:N12.2 meetp:C20 meetd:C20 meett:C5 mcode:C1 notes:M",
     "tunit=unit;tname=tname"},
    {"rdmast", Rows::Some,
     "route:C7 roadname:C32 length:N.2 loccode:C15 subdiv:C30 fromloc:C30 toloc:C30 width:N.2 twp:C3 beglog:N.4 "
     "endlog:N.4 sec:N3 distrct:C1 width2:N.2 width3:N.2 indate:D type:C15 class:C20 cond:C1 surfmat:C1 "
     "factor:N.1 stroadno:C5 replacev:N.2 inspdue:D adt:N.0 truckpct:N.0 pavecond:N.1 inspector:C5 notes:M "
     "roaddir:C2 resurf:D stateinv:C10 fedaid:C10 snroute:C7 recnum:N7 repairv:N.2 latitude1:N20.8 "
     "longitude1:N20.8 latitude2:N20.8 longitude2:N20.8 address:? address2:?",
     "route=route+loccode;roadname=roadname+loccode;loccode=loccode;rr=roadname+route+twp;"
     "subdiv=subdiv+route+loccode;snroute=snroute+route;loccode2=loccode+roadname+route;"
     "fromloc=fromloc+roadname+route;toloc=toloc+roadname+route;roaddir=roaddir+STR(sec,3,0)+loccode;"
     "recnum=recnum;loccode3=loccode+roadname+route+fromloc+toloc"},
    {"rdhist", Rows::Some, "recnum:N7 date:D adt:N accident:C inspector:C project:C comments:C",
     "recnum=recnum;recdate=STR(recnum,7,0)+DTOS(date);date=DTOS(date)"},
    {"moptab", Rows::Some,
     "opno:C3 opcode:N8.3 opdesc:C30 overhead:C1 paytype:C10 regact:C18 otact:C18 roadcalc:C25 f:C1 l:C1 m:C1 "
     "mvh:C1 custom:N5 custom2:C6",
     "workcode=opno+STR(opcode,8,3);opdesc=opdesc;dunmir=opcode"},
    {"mail", Rows::Some, "tabval:C20 city:C25 state:C2 zip:C10 twp:C3", "tabval=tabval;city=city;zip=zip;twp=twp"},
    {"rdclass", Rows::Some, "class:C20 desc:C60 notes:M", "class=class"},
    {"rdtype", Rows::Some, "type:C15 desc:C60 notes:M", "rdtype=type"},
    {"bucds", Rows::Some, "cd1:N5 desccd1:C cd2:C desc:C",
     "bucds1=STR(cd1,5)+cd2;bucds2=cd2+STR(cd1,5);bucds3=STR(cd1,5);bucds4=cd2"},
    // The listing's description and one flag per module of the family, as the layouts print them.
    {"filestat", Rows::Some,
     "tablename:C +descript:C +callward:C1 +orvane:C1 +hestrel:C1 +accounting:C1 +receivable:C1 +kzp:C1 "
     "+signs:C1 +culverts:C1 +guardrail:C1 +inventory:C1 skipit:C1",
     "tablename=tablename"},
    {"znumber", Rows::One, "logno:C10 lstwonum:C16"},
    {"zlogopt", Rows::One, "sortby:C rptsort:C"},
    {"rdrec", Rows::One, "recnum:N"},
    {"gpsdeflt", Rows::One, "portno:C baudrate:C"},
    {"kbrfparm", Rows::One,
     "filesel:? date1:D date2:D rdname1:C32 rdname2:C32 twp1:C3 twp2:C3 route1:C7 route2:C7 project1:C16 "
     "project2:C16 logno1:C10 logno2:C10 takeby1:C30 takeby2:C30 who1:C30 who2:C30"},
    {"xlsfile", Rows::One, "filename:?"},
    // Shipped lists no function reads, and the merge's lists whose structure the update keeps.
    {"gpsport", Rows::Some, "+portno:C"},
    {"gpsbaud", Rows::Some, "+baudrate:C"},
    {"mergelst", Rows::Any, "+fieldname:C +caption:C"},
    {"worddocs", Rows::Any, "+docname:C +docfile:M"},

    // --- signs, culverts, guardrails, addresses, crash reports ---
    {"sign", Rows::Some,
     "sign_id:C20 sign_no:C20 legend:C12 mutcd2:C12 mutcd3:C12 desc:C60 desc2:C desc3:C type:C30 route_no:C7 "
     "road_name:C32 unit:C3 loccode:C15 fromloc:C30 log_point:N8.4 log_feet:N7 inter_rout:C7 inter_road:C32 "
     "subdiv:C40 lot:C15 tourrt:C7 beginpt:C30 break:C1 size:C10 side:C1 dirface:C2 roaddir:C2 activity:C1 "
     "manuf:C40 support:C40 dateer:D owner:C40 comments:C49 numpost:N3 numsign:N3 height:C5 offset:C5 "
     "sign_class:C40 back_color:C15 leg_color:C15 mattype:C40 adddesc:C30 cost:N date:D mantdate:D cond:C "
     "latitude:N longitude:N",
     "sign_id=sign_id;sign_no=sign_no;legend=legend;roadname=road_name;route=route_no;"
     "slog2=route_no+STR(log_point,8,4)"},
    {"signnum", Rows::One, "nextnum:C20 lastsign:C"},
    {"sleg", Rows::Some, "legend:C12 ldesc:C back_color:C leg_color:C size:C mattype:C type:C lprice:N",
     "slgnd=legend;ldesc=ldesc"},
    {"tabstype", Rows::Some, "sign_type:C", "type=sign_type"},
    {"tabmattp", Rows::Some, "mattype:C", "mattype=mattype"},
    {"tabcolor", Rows::Some, "color:C", "color=color"},
    {"tabmntre", Rows::Some, "owner:C", "owner=owner"},
    {"tabsuptp", Rows::Some, "support:C", "support=support"},
    {"tabmanuf", Rows::Some, "manuf:C lifeyears:N", "manuf=manuf"},
    {"tabclass", Rows::Some, "sign_class:C", "sign_class=sign_class"},
    {"maint2", Rows::Some,
     "maint_id:C sign_id:C20 date:D rep_cause1:C rep_work1:C rep_work2:C employee:C rate:N project:C",
     "mntdate=DTOS(date)"},
    {"insp2", Rows::Any, "sign_id:C20 inspector:C insp2:C project:C"},
    {"signpic", Rows::Any, "sign_id:C20 road_name:C route_no:C roaddir:C loccode:C fromloc:C subdiv:C"},
    {"signmat", Rows::Any, "sign_id:C20 maint_id:C tagnum:C loc:C cost:N supnum:N units:C desc:C"},
    {"culvert", Rows::Some,
     "culv_no:C20 typestr:C inactive:C1 route_no:C7 road_name:C32 log_point:N loccode:C15 fromloc:C30 "
     "toloc:C30 unit:C3 length:N diameter_n:N subdiv:C material:C "
     "class:C roadid:C maintres:C shape:C inshape:C outshape:C matmake:C inmat:C outmat:C gage1:C gage2:C "
     "ingage:C outgage:C protect:C hcondi:C hcondo:C modtype:C modmat:C abrcond:C cpinlet:C cpoutlet:C",
     "culv_no=culv_no;roadname=road_name;route=route_no"},
    {"culvnum", Rows::One, "lastculv:C"},
    {"guard", Rows::Some,
     "guard_no:C20 route_no:C7 road_name:C32 log_point:N endlog:N loccode:C15 fromloc:C30 toloc:C30 unit:C3 "
     "begfeet:N endfeet:N btrans:N etrans:N material:C",
     "guard_no=guard_no;roadname=road_name;route=route_no"},
    {"gardnum", Rows::One, "lastgard:C"},
    {"schools", Rows::Some, "tabval:C", "tabval=tabval"},
    {"vote", Rows::Some, "tabval:C", "tabval=tabval"},
    {"fire", Rows::Some, "tabval:C", "tabval=tabval"},
    {"utility", Rows::Some, "tabval:C", "tabval=tabval"},
    {"subdiv", Rows::Some, "tabval:C", "tabval=tabval"},
    {"ems", Rows::Some, "tabval:C", "tabval=tabval"},
    {"hinv", Rows::Any, "mail:C city:C state:C zip:C twp:C route:C roadname:C subdiv:C factor:N"},
    {"oh1", Rows::Any,
     "unit:C3 city:C roadname:C route:C severe:C hitskip:C pos_a:C pos_b:C pos_c:C pos_d:C safe_a:C safe_b:C "
     "safe_c:C safe_d:C airbag_a:C airbag_b:C airbag_c:C airbag_d:C airbags_a:C airbags_b:C airbags_c:C "
     "airbags_d:C eject_a:C eject_b:C eject_c:C eject_d:C trap_a:C trap_b:C trap_c:C trap_d:C injury_a:C "
     "injury_b:C injury_c:C injury_d:C locnm_a:C locnm_b:C type_a:C type_b:C preca_a:C preca_b:C contc_a:C "
     "contc_b:C defect_a:C defect_b:C soe_a1:C soe_a2:C soe_a3:C soe_a4:C soe_b1:C soe_b2:C soe_b3:C soe_b4:C "
     "firsthe_a:C firsthe_b:C mosthe_a:C mosthe_b:C control_a:C control_b:C frdir_a:C frdir_b:C todir_a:C "
     "todir_b:C cond_a:C cond_b:C dui_a:C dui_b:C duits_a:C duits_b:C drugts_a:C drugts_b:C duitt_a:C "
     "duitt_b:C drugtt_a:C drugtt_b:C drugtr_a1:C drugtr_a2:C drugtr_b1:C drugtr_b2:C type_inter:C occur:C "
     "roadcont:C roadc_1:C roadc_2:C impact:C weather:C light_1:C light_2:C bus:C workzone:C workers:C "
     "hazmat:C typezone:C loczone:C hazmatre:C"},
    // The option lists are listed box by box.
    {"oh1opt", Rows::Some, "box:N option:C desc:C", "+box=box"},
    {"copts", Rows::Some, "box:N option:C desc:C desc2:C", "+box=box"},
    {"cr86opts", Rows::Some, "box:N option:C desc:C desc2:C", "+box=box"},
    {"cr86", Rows::Any,
     "one:C two:C three:C four:C five:C six:C seven:C eight:C nine:C ten:C eleven:C twelve:C thirteen:C "
     "fourteen:C fifteen:C sixteen:C seventeen:C eighteen:C opno1:C3 opcode1:N8.3 opno2:C3 opcode2:N8.3 "
     "opno3:C3 opcode3:N8.3 opno4:C3 opcode4:N8.3 opno5:C3 opcode5:N8.3 opno6:C3 opcode6:N8.3"},
    {"permits", Rows::Any,
     "roadname:C route:C twp:C subdiv:C lname:C fname:C" ADDRESS
     " wphone:C hphone:C email:C contractor:C cad1:C cad2:C ccity:C cstate:C czip:C chphone:C cwphone:C "
     "ccphone:C cemail:C"},

    // --- work sheets, work files, projects ---
    {"rm3head", Rows::Some,
     "recnum:N date:D project:C estnum:N special:C opno:C3 workcode:N rtno:C rdname:C roadsec:C15 bloc:C "
     "eloc:C log_point:N elog:N distrct:C sec:N twp:C3 length:N" STRUCTURES
     " selemp:C foreman:C takeby:C vendorno:N vendnam:C fname:C lname:C phone:C" ADDRESS
     " cityb:C account:C invoice:C15 logno:C com2:C complete:D comments:M allemptot:N alleqptot:N allmattot:N",
     "recnum=recnum;rdname1=rdname;project1=project;date=DTOS(date);special=special"},
    {"rm3det", Rows::Some,
     "recnum:N date:D project:C estnum:N special:C logno:C opno:C3 workcode:N route:C rdname:C loccode:C15 "
     "bloc:C eloc:C blog:N elog:N distrct:C sec:N twp:C3 length:N" STRUCTURES
     " emp1:C emp1rate:N emp1otr:N paytype:C10 regact:C18 otact:C18 eq1:C eq1cost:N eq1cpm:N mat1:C18 "
     "mat1loc:C mat1cost:N fuelpart:C fuelploc:C fuelqty:N fuelunit:N fuel:N vemcode:C6 vendorno:N vendnam:C "
     "comments:M emp1reg:N emp1ot:N eq1hrs:N mat1qty:N",
     "logno1=logno;recnum=recnum"},
    // A time line's fuel amount is figured from a quantity of its own.
    {"rm3time", Rows::Any,
     "emp1:C emp1rate:N emp1otr:N paytype:C10 regact:C18 otact:C18 special:C opno:C3 workcode:N route:C "
     "rdname:C loccode:C bloc:C eloc:C blog:N elog:N distrct:C sec:N twp:C length:N" STRUCTURES
     " eq1:C eq1cost:N eq1cpm:N spreader:C scost:N scpm:N fuelpart:C +fuelqty:N fuelunit:N fuel:N mat1:C "
     "mat1loc:C mat1cost:N mat2:C mat2loc:C mat2cost:N mat3:C mat3loc:C mat3cost:N mat4:C mat4loc:C mat4cost:N "
     "mat5:C mat5loc:C mat5cost:N"},
    {"rm3code", Rows::Some, "special:C desc:C date:D project:C roadsec:C15 twp:C3" STRUCTURES,
     "special=special;desc=desc"},
    {"rm3crew", Rows::Some, "crew:C desc:C foreman:C", "crew=crew"},
    {"rm3day", Rows::Any, "opno:C3 workcode:N"},
    {"hvtfmast", Rows::Some,
     "initial01:C emp01:C name01:C ss01:C class01:C rate01:N otrate:N paytype:C10 payreg:N payot:N regact:C18 "
     "otact:C18 inactive:C1 crew:C vehicle:C spreader:C material:C location:C snroute:C opno:C3 workcode:N",
     "initial=initial01;emp01=emp01;name=name01"},
    {"workfile", Rows::Any,
     "route:C rdname:C loccode:C15 bloc:C eloc:C blog:N elog:N distrct:C sec:N twp:C3 length:N special:C "
     "opno:C3 workcode:N paytype:C supname:C supnum:N phone:C" STRUCTURES},
    {"mtable", Rows::Some,
     "cd:C cdtype:C1 inactive:C1 matdesc:C unit:N cpm:N unittype:C vendor:C vendorno:N special:C",
     "cd=cd;matdesc=matdesc;vendor=vendor;cdplus=cdtype+cd"},
    {"project", Rows::Some,
     "workord:C16 recnum:N pdesc:C wodate:D replacev:N opno:C3 workcode:N route:C roadname:C loccode:C "
     "fromloc:C toloc:C beglog:N endlog:N distrct:C sec:N twp:C length:N width:N" STRUCTURES
     " indate:D type:C class:C cond:C surfmat:C priority:N adt:N truckpct:N inspector:C stdate:D enddate:D "
     "pctfb:N pctloh:N pctmoh:N completed:* notes:M allemptot:N allmattot:N alleqptot:N picfile:? pic1cap:C "
     "picfile2:? pic2cap:C picfile3:? pic3cap:C picfile4:? pic4cap:C projtype:C vchamt:N rcpamt:N invamt:N "
     "payamt:N poamt:N",
     "workord=workord;recnum=recnum;roadname=roadname;route=route"},
    {"wodetail", Rows::Some,
     "recnum:N emp1:C5 emp1rate:N emp1otr:N emp1reg:N emp1ot:N eq1:C12 eq1cost:N eq1hrs:N mat1:C18 mat1loc:C10 "
     "mat1qty:N mat1cost:N unittype:C opno:C3 workcode:N",
     "recnum=recnum"},
    {"projtype", Rows::Some, "type:C descript:C", "projtype=type"},
    {"projprio", Rows::Some, "priority:C descript:C", "projprio=priority"},
    {"lnumber", Rows::One, "lstwonum:C"},
    {"ditchreq", Rows::Any, "opno:C3 opcode:N8.3"},
    {"ditchwrk", Rows::Any, "opno:C3 workcode:N emp1:C emp1rate:N eq1:C eq1cost:N mat1:C mat1cost:N"},

    // --- parts inventory, vehicles, payroll ---
    {"raw", Rows::Some,
     "tagnum:C18 loc:C10 loc2:C10 type:C10 catagory:C3 invsrce:C1 desc:C100 units:C5 acost:N10.3 rtcost:N9.2 "
     "qtyhand:N11.3 qtyord:N11.3 reoqty:N11.3 rqtyord:N11.3 rcvqty:N11.3 sellqty:N11.3 adjqty:N11.3 "
     "lastqty:N11.3 piqty:N11.3 origqty:N11.3 rcvdate:D selldate:D adjdate:D orddate:D pidate:D calcdate:D "
     "supnum:N7 altsup:N7 supname:C40 phone:C12 code:C18 vcode:C6 stag:C18 jobnum:C12 anotheri:C1 acode:C1 "
     "comments:M signtype:C mattype:C back_color:C leg_color:C manuf:C",
     "tagnum=tagnum;rtag=tagnum+loc;type=type;desc=desc;loc2=loc2;supname=supname"},
    {"rinvloc", Rows::Some, "loc:C10 cname:C city:C state:C zip:C", "loc=loc"},
    {"rawcat", Rows::Some, "cat:C3 desc:C", "cat=cat"},
    {"rawtype", Rows::Some, "type:C10 desc:C", "type=type"},
    {"rawsrce", Rows::Some, "srce:C1 desc:C", "srce=srce"},
    {"rsal", Rows::Some,
     "tagnum:C loc:C cost:N units:C supnum:N desc1:C maint_id:C project:C signnum:C route_no:C7 roadname:C32 "
     "culvertnum:C bridgenum:C guardnum:C"},
    {"raw2", Rows::Any, "code:C18 supname:C supnum:N phone:C"},
    {"rawparts", Rows::Any, "supname:C supnum:N"},
    {"rord", Rows::Any, "supname:C supnum:N phone:C"},
    {"rquo", Rows::Any, "supname:C supnum:N phone:C"},
    {"rrcp", Rows::Any,
     "supname:C supnum:N phone:C signtype:C mattype:C back_color:C leg_color:C manuf:C"},
    {"rhead", Rows::Any, "empname:C supname:C supnum:N"},
    {"vehicle", Rows::Some, "inv_no:C make:C type:C model:C rental:N miles:N hours:N date:D cpm:N", "inv_no=inv_no"},
    {"vemtab", Rows::Some, "code:C6 descript:C costcat:C intcode:C hstcode:C typecost:C1",
     "code=code;intcode=intcode"},
    {"vemdept", Rows::Any, "city:C state:C zipcode:C"},
    {"vjob", Rows::Any, "mechanic:C rate:N invnbr:C16 city:C state:C zip:C"},
    {"stdvjob", Rows::Any, "mechanic:C rate:N"},
    {"vjoblab", Rows::Any, "chg1:C rate:N otrate:N"},
    {"stdlab", Rows::Any, "chg1:C rate:N otrate:N"},
    {"vjobout", Rows::Any,
     "vendorno:N odepart:C oaddress1:C oaddress2:C ocity:C ostate:C ozip:C city:C state:C zip:C"},
    {"vjobpart", Rows::Any, "part1:C loc1:C cost1:N desc1:C partcode1:C6"},
    {"vehparts", Rows::Any, "part1:C loc1:C cost1:N desc1:C"},
    {"vfluid", Rows::Any, "part1:C loc1:C cost1:N desc1:C"},
    {"paymastv", Rows::Some,
     "emp01:C name01:C fname01:C middle01:C ss01:C class01:C rate01:N otrate:N paytyp:C acode:C1",
     "emp01=emp01;paymast2=name01+fname01"},
    {"paytab", Rows::Some, "code:C10 descript:C40 regact:C18 otact:C18 costcat:C payreg:N payot:N", "code=code"},
    {"fmleave9", Rows::Any, "name03:C fname03:C middle03:C emp03:C"},
    {"tcpaytabx", Rows::Any, "code:C descript:C40"},

    // --- accounting and receivables ---
    {"acctloc", Rows::One, "filesel:?"},
    {"buexp", Rows::Some,
     "code:C desc:C fund:C type:C unencumber:N incola:C incol:C acode:C1 dept:C3", "code=code;desc=desc;type=type"},
    {"buvcat", Rows::Some, "cd1:N5 desccd1:C", "buvcat1=STR(cd1,5)"},
    {"buvcls", Rows::Some, "cd2:C desc:C", "buvcls1=cd2"},
    {"name", Rows::Some,
     "vendorno:N supnam:C oldname:C vend14c:C contact:C compdate:D fname:C lname:C" ADDRESS
     " hphone:C wphone:C phone:C fax:C email:C mcode:C fedid:C account:C customn:N custom2n:C acode:C1",
     "supnum=STR(vendorno,7);name8=supnam;pname=oldname"},
    {"townr", Rows::Some,
     "unit:C tname:C balance:N" ADDRESS " phone:C fax:C email:C mcode:C fedid:C", "tunit=unit;tname=tname"},
    {"nextinv", Rows::One, "assinv:C"},
    {"bu2", Rows::Some,
     "project:C date:D dept:C3 code:C18 vendor:C vendorno:N vend14c:C amount:N comments:?" ADDRESS
     " custom:N custom2:C"},
    {"butran", Rows::Some,
     "project:C date:D dept:C3 code:C18 vendor:C vendorno:N vend14c:C amount:N comments:?" ADDRESS
     " custom:N custom2:C type:C1 shipto:N shipname:C"},
    {"buinv", Rows::Some, "project:C dept:C3 vendorno:N vendor:C vend14c:C"},
    {"ttran", Rows::Some,
     "workord:C date:D unit:C account:C ecost:N item:C loc:C ucost:N idesc:C idesc2:C invoice:C16"},
    {"ttranpay", Rows::Any,
     "item:C loc:C ucost:N idesc:C invoice:C16 fname:C lname:C phone:C company:C" ADDRESS},
    {"ttran2", Rows::Any, "item:C loc:C ucost:N idesc:C idesc2:C"},
    {"kvquote", Rows::Any, "item:C loc:C ucost:N idesc:C invoice:C16"},
    {"inv", Rows::Any, "dept:C3"},
    {"invsub", Rows::Any, "dept:C30"},
    {"buappadj", Rows::Any, "dept:C3"},
    {"burec", Rows::Any, "dept:C3"},
};

// The program folder's one table.
const Expected kFilters{"dfilter", Rows::Any, "table1:C filter1:? order1:C", "table1=table1"};

// --- reading the definitions ---

struct FieldSpec {
  // Compared with lower-cased field names, so the definitions must be written in lower case.
  std::string name;
  // The letter after the colon, including the wildcards ? and *, which differences() resolves.
  char type = 'C';
  int width = 0;      // 0: open
  int decimals = -1;  // -1: open
};

// One expected index tag. There is no member for a filter, because no table is expected to have a
// filtered tag.
struct TagSpec {
  std::string name;
  // Kept as written; case and spaces are evened out only when it is compared.
  std::string key;
  bool descending = false;
};

std::string lower(std::string s) {
  // The cast matters: std::tolower has undefined behaviour for negative values, which a plain char
  // can hold for bytes above 127.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Brings key expressions to one form, so that "STR(opcode, 8, 3)" and "str(opcode,8,3)" compare
// equal. Only the space character is dropped, and it is dropped everywhere, inside quoted text
// too.
std::string unspaced(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Turns the field string into specs, one for each word. For example, "opcode:N8.3" gives width 8
// and 3 decimals, "payables:N.2" gives an open width and 2 decimals, "vendorno:N7" gives width 7
// and 0 decimals, and "recnum:N" leaves both open.
std::vector<FieldSpec> fieldsOf(const Expected& e) {
  std::vector<FieldSpec> out;
  std::istringstream in(e.fields);
  for (std::string word; in >> word;) {
    // The plus sign is a note for the reader and has no effect on the comparison; it must go, or
    // it would become part of the name.
    if (word[0] == '+') word.erase(0, 1);
    // Each word needs a colon with a type letter after it. With nothing after the colon, taking
    // the size from position 1 would throw.
    const size_t colon = word.find(':');
    FieldSpec f;
    f.name = word.substr(0, colon);
    const std::string t = word.substr(colon + 1);
    f.type = t[0];
    const std::string size = t.substr(1);
    const size_t dot = size.find('.');
    // A dot at position 0 means that only the decimals are fixed, so the width stays 0. Otherwise
    // the digits before the dot, or the whole text when there is no dot, are the width: "20.8"
    // gives 20.
    if (!size.empty() && dot != 0) f.width = std::stoi(size.substr(0, dot));
    // A numeric field with a width but no dot is taken to have no decimals, so N7 also rejects a
    // field of width 7 with 2 decimals. A bare N says nothing about either, and for the other
    // types the decimals stay at -1 and go unchecked.
    if (dot != std::string::npos) f.decimals = std::stoi(size.substr(dot + 1));
    else if (f.width > 0 && f.type == 'N') f.decimals = 0;
    out.push_back(f);
  }
  return out;
}

// Splits the tag string at semicolons and keeps the order, which differences() relies on. An empty
// string gives an empty list, meaning that no tags are expected.
std::vector<TagSpec> tagsOf(const Expected& e) {
  std::vector<TagSpec> out;
  std::istringstream in(e.tags);
  for (std::string item; std::getline(in, item, ';');) {
    // Lets a doubled semicolon pass without creating a nameless tag.
    if (item.empty()) continue;
    if (item[0] == '+') item.erase(0, 1);
    TagSpec t;
    // Splits at the first equals sign, so a key expression may contain further ones.
    const size_t eq = item.find('=');
    t.name = item.substr(0, eq);
    t.key = item.substr(eq + 1);
    // For "datedes=date desc" the key is 9 characters long and ends in " desc", so it is cut to
    // "date" and marked descending. The space in the suffix keeps keys such as "opdesc" whole, and
    // the length test both protects the subtraction and ensures that some key is left after the
    // cut.
    if (t.key.size() > 5 && t.key.substr(t.key.size() - 5) == " desc") {
      t.descending = true;
      t.key.resize(t.key.size() - 5);
    }
    out.push_back(t);
  }
  return out;
}

// Reduces the library's field types to the letters used in the definitions. Numeric and Float
// share N, so a table may use either where a number is expected.
char typeLetter(xbase::FieldType t) {
  switch (t) {
    case xbase::FieldType::Character: return 'C';
    case xbase::FieldType::Numeric:
    case xbase::FieldType::Float: return 'N';
    case xbase::FieldType::Date: return 'D';
    case xbase::FieldType::Logical: return 'L';
    case xbase::FieldType::Memo: return 'M';
    // Matches no letter in the definitions, so a type outside this list, an integer for example,
    // is reported unless the field is marked with an asterisk.
    default: return '!';
  }
}

// The differences of one table, one line each; empty when it matches.
std::vector<std::string> differences(const Expected& e, const std::vector<xbase::FieldDef>& fields,
                                     const std::vector<xbase::TagDef>& tags) {
  // Differences are collected instead of stopping at the first, so one run shows everything that
  // is wrong with a table.
  std::vector<std::string> out;
  // Holds pointers into the caller's vector, which therefore must not change while the map is in
  // use. Names are lower-cased because the definitions are.
  std::map<std::string, const xbase::FieldDef*> made;
  for (const auto& f : fields) made[lower(f.name)] = &f;
  std::set<std::string> expected;
  for (const FieldSpec& want : fieldsOf(e)) {
    // Entered before the lookup, so that this set holds all defined names, found or not, for the
    // reverse check further down.
    expected.insert(want.name);
    auto it = made.find(want.name);
    if (it == made.end()) {
      out.push_back("missing field " + want.name);
      // Without the field there is no type or size to compare.
      continue;
    }
    const xbase::FieldDef& f = *it->second;
    const char got = typeLetter(f.type);
    // An asterisk accepts anything, even a type that typeLetter() answers with an exclamation
    // mark. A question mark accepts text or memo but not, say, a date.
    const bool typeOk = want.type == '*' || (want.type == '?' ? (got == 'C' || got == 'M') : got == want.type);
    if (!typeOk) out.push_back(want.name + " is of type " + got + ", not " + want.type);
    // A width of 0 stands for open and is skipped. The cast avoids comparing signed with unsigned
    // values.
    if (want.width > 0 && int(f.length) != want.width)
      out.push_back(want.name + " is " + std::to_string(f.length) + " wide, not " + std::to_string(want.width));
    // Zero is a real expectation here and only -1 means open, hence the test for zero or more.
    if (want.decimals >= 0 && int(f.decimals) != want.decimals)
      out.push_back(want.name + " has " + std::to_string(f.decimals) + " decimals, not " +
                    std::to_string(want.decimals));
  }
  // The reverse direction: what the table has beyond its definition. As the map is sorted, these
  // lines come out in alphabetical order and not in the table's field order.
  for (const auto& [name, f] : made)
    if (!expected.count(name)) out.push_back("field " + name + " is not defined");

  std::vector<TagSpec> want = tagsOf(e);
  // The count is reported in addition to the individual lines below, which makes a shifted list
  // easier to recognise.
  if (want.size() != tags.size()) out.push_back(std::to_string(tags.size()) + " tags, not " + std::to_string(want.size()));
  // Runs to the longer of the two lists so that leftovers on either side are named. Because the
  // comparison goes by position, one absent tag also upsets those after it: with a, b, c expected
  // and a, c made, position 2 reports c instead of b and position 3 reports c as missing.
  for (size_t i = 0; i < std::max(want.size(), tags.size()); ++i) {
    // This check and the next one guard the indexing: past the end of one list there is nothing to
    // compare, so the leftover is reported and the rest of the pass is skipped.
    if (i >= want.size()) {
      out.push_back("tag " + tags[i].name + " is not defined");
      continue;
    }
    if (i >= tags.size()) {
      out.push_back("missing tag " + want[i].name);
      continue;
    }
    const xbase::TagDef& t = tags[i];
    // Positions are reported from 1. A wrong name does not end the pass; key, filter and direction
    // are still compared with the definition at this position.
    if (lower(t.name) != want[i].name) out.push_back("tag " + std::to_string(i + 1) + " is " + t.name + ", not " + want[i].name);
    if (unspaced(t.keyExpr) != unspaced(want[i].key))
      out.push_back("tag " + want[i].name + " keys " + t.keyExpr + ", not " + want[i].key);
    // The definitions have no notation for a filter, so any filter at all is a difference.
    if (!t.forExpr.empty()) out.push_back("tag " + want[i].name + " filters " + t.forExpr);
    if (t.descending != want[i].descending) out.push_back("tag " + want[i].name + " runs the other way");
  }
  return out;
}

// Gives an empty string for an empty list, so the tests can compare with "" and a failure prints
// each difference on a line of its own.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

// Returns a pointer into the constant arrays above, which the caller must not free, or null when
// the name has no definition. The comparison is by content and case-sensitive, and the first
// matching entry wins.
const Expected* expectedFor(const std::string& name) {
  if (name == kFilters.table) return &kFilters;
  for (const Expected& e : kTables)
    if (name == e.table) return &e;
  return nullptr;
}

// Gathers both lists into one, the catalogue first and the family tables after it. Only addresses
// are stored and they are used after the loops have ended, so both functions must return
// references to lists that stay alive and unchanged.
std::vector<const data::TableDef*> createdTables() {
  std::vector<const data::TableDef*> all;
  for (const auto& t : data::catalogue()) all.push_back(&t);
  for (const auto& t : data::familyTables()) all.push_back(&t);
  return all;
}

}  // namespace

// Compares the definitions held in memory, without creating a file. It first goes from the created
// tables to the expectations and then back, so that neither side can have a table the other lacks.
TEST(TableDefinitions, EveryTableTheProgramCreatesHasItsFieldsAndTags) {
  std::set<std::string> created;
  for (const data::TableDef* t : createdTables()) {
    // Adds the table's name to a failure inside this pass, as the compared text does not contain
    // it.
    SCOPED_TRACE(t->name);
    // The insertion fails when the name is already in the set, which catches a table listed twice,
    // whether within one list or in both.
    EXPECT_TRUE(created.insert(t->name).second) << "made twice";
    const Expected* e = expectedFor(t->name);
    // Has to be fatal because the pointer is dereferenced on the next line. It leaves the whole
    // test, so tables later in the list are not examined until this one has a definition.
    ASSERT_NE(e, nullptr) << t->name << " is made but defined nowhere";
    EXPECT_EQ(joined(differences(*e, t->fields, t->tags)), "");
    // Works both ways: a one-record table must carry the flag, and a table of any other kind must
    // not.
    EXPECT_EQ(t->oneRecord, e->rows == Rows::One);
  }
  for (const Expected& e : kTables) EXPECT_TRUE(created.count(e.table)) << e.table << " is never made";
}

// Makes the same comparison on the files as written to disk, which also covers what is gained or
// lost when a table is created and opened again, and then checks the record counts.
TEST(TableDefinitions, TheDemoDataFolderHoldsEveryTableWithItsRecords) {
  testsupport::TempFolder root("cw_tables");
  const std::string data = root.sub("data"), program = root.sub("program");
  // Both folders have to be filled before the checks start, since dfilter is looked up in the
  // program folder and everything else in the data folder.
  data::createDemoDataFolder(data);
  data::createProgramFolderTables(program);
  // Being a function of its own, it confines the fatal check inside it: a table that is not found
  // ends this call only, and the loop goes on with the next one.
  auto check = [](const std::string& folder, const Expected& e) {
    SCOPED_TRACE(e.table);
    // The file may be written in upper or lower case. An empty result means not found, and the
    // fatal check after it keeps an empty path from being opened.
    const std::string path = xbase::findFileNoCase(folder, std::string(e.table) + ".dbf");
    ASSERT_FALSE(path.empty()) << e.table << " is not in the folder";
    xbase::OpenOptions ro;
    // The test only reads, so the tables are opened in a mode that cannot alter them.
    ro.readOnly = true;
    auto c = xbase::Cursor::open(path, {}, ro);
    const xbase::TableSchema& s = c->schema();
    // Copied into a plain vector so that differences() can take fields read from a file and fields
    // from the catalogue alike. Bit 0x01 of the flags marks a system column in the Visual FoxPro
    // format; such columns are hidden from users, and without this test they would be reported as
    // not defined.
    std::vector<xbase::FieldDef> fields;
    for (size_t i = 0; i < s.fieldCount(); ++i)
      if (!(s.field(i).flags & 0x01)) fields.push_back(s.field(i));
    EXPECT_EQ(joined(differences(e, fields, c->tags())), "");
    const size_t n = c->recordCount();
    // There is no branch for Rows::Any, whose tables pass with whatever number of records they
    // have.
    if (e.rows == Rows::One) {
      EXPECT_EQ(n, 1u);
    } else if (e.rows == Rows::Some) {
      EXPECT_GT(n, 0u);
    }
  };
  for (const Expected& e : kTables) check(data, e);
  // The one table checked in the program folder; since it is defined as Rows::Any, it may be empty
  // there.
  check(program, kFilters);
}
