# Dumps a table through an independent reader, one line per record in record order: "*" or " "
# (deleted or not), then "|" and each field normalised as the engine's tests expect it:
# text as s + hex of its Latin-1 bytes (trailing blanks and NULs dropped), numbers with 8
# decimals, dates d + YYYYMMDD, date-times t + YYYYMMDDHHMMSS, logicals T/F, empty values n.
# usage: dbf_dump.py dbfread|dbf PATH TYPES
import datetime
import decimal
import sys

reader, path, types = sys.argv[1], sys.argv[2], sys.argv[3]


def norm(v, t):
    if t in 'MGP':
        if v is None:
            v = ''
    if v is None:
        return 'n'
    if isinstance(v, bool):
        return 'T' if v else 'F'
    if isinstance(v, bytes):
        return 's' + v.rstrip(b' \0').hex()
    if isinstance(v, str):
        return 's' + v.rstrip(' \0').encode('latin-1').hex()
    if isinstance(v, datetime.datetime):
        return 't' + v.strftime('%Y%m%d%H%M%S')
    if isinstance(v, datetime.date):
        return 'd' + v.strftime('%Y%m%d')
    if isinstance(v, (int, float, decimal.Decimal)):
        return '%.8f' % float(v)
    return 's' + str(v).rstrip(' \0').encode('latin-1').hex()


out = []
if reader == 'dbfread':
    import dbfread
    t = dbfread.DBF(path, encoding='latin-1', load=True)
    for rec in t.records:
        out.append(' |' + '|'.join(norm(v, types[i]) for i, v in enumerate(rec.values())))
    for rec in t.deleted:
        out.append('*|' + '|'.join(norm(v, types[i]) for i, v in enumerate(rec.values())))
else:
    import dbf
    t = dbf.Table(path, codepage='cp1252')
    t.open(dbf.READ_ONLY)
    for rec in t:
        vals = []
        for i, name in enumerate(t.field_names):
            v = rec[name]
            if isinstance(v, str) and types[i] not in 'MGP':
                v = v.encode('cp1252', errors='replace').decode('latin-1')
            elif isinstance(v, str):
                v = v.encode('cp1252', errors='replace').decode('latin-1')
            vals.append(norm(v, types[i]))
        out.append(('*' if dbf.is_deleted(rec) else ' ') + '|' + '|'.join(vals))
    t.close()
sys.stdout.write('\n'.join(out) + '\n')
