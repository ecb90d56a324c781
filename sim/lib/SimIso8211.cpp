/*
 * Writes and reads ISO 8211 files as byte arrays. record() lays out one record's leader, directory
 * and field area. writeFile builds the descriptive record from field descriptions and then one
 * data record per Record. readFile parses every record, expands each described field's format
 * controls into a list of subfields, and splits the fields by that list. Expansion is always
 * bounded: readFile caps it by the longest instance of each field and refuses controls that
 * describe more, and writeFile caps it by the number of values. The catalogue functions map CATD
 * records to CatalogueEntry over the same reader and writer.
 */
#include "SimIso8211.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

#include <cstring>

namespace sim::iso8211 {

namespace {

constexpr char kUnitTerminator = 0x1f;
constexpr char kFieldTerminator = 0x1e;
constexpr int kLeaderSize = 24;
constexpr int kSizeOfLength = 5;
constexpr int kSizeOfPosition = 5;
// The field controls that open each descriptive field: readers skip them before the name, and
// readDescriptions keeps them as FieldDescription::control.
constexpr int kFieldControlLength = 9;

// Decimal, padded with zeros on the left to width; a longer number is kept whole, not cut.
QByteArray number(qsizetype value, int width)
{
    return QByteArray::number(qlonglong(value)).rightJustified(width, '0');
}

// Leader, directory and field area of one record.
QByteArray record(bool descriptive, std::vector<std::pair<QByteArray, QByteArray>> const& fields)
{
    QByteArray directory;
    QByteArray area;
    for (auto const& [tag, content] : fields) {
        // Each directory entry holds the tag, then the field's length and its offset in the area,
        // five digits each. The lengths include the terminators the callers append to each
        // content.
        directory += tag + number(content.size(), kSizeOfLength) + number(area.size(), kSizeOfPosition);
        area += content;
    }
    directory += kFieldTerminator;
    // The field area starts after the leader and after the directory with its terminator.
    qsizetype const base = kLeaderSize + directory.size();
    // Worked example with one field "0001" of 3 bytes: the directory takes 4+5+5+1 = 15 bytes,
    // base is 24+15 = 39, and the record length is 42.
    QByteArray leader = number(base + area.size(), 5);
    leader += descriptive ? "3LE1 09" : " D     ";
    leader += number(base, 5);
    leader += descriptive ? " ! " : "   ";
    // Puts "5504" at offsets 20 to 23: the sizes of length and position, then the tag size 4 at
    // offset 23. readRecord reads these three digits back.
    leader += QByteArray::number(kSizeOfLength) + QByteArray::number(kSizeOfPosition) + "04";
    return leader + directory + area;
}

struct Subfield {
    char type;
    int width; // bytes; 0: ends with the unit terminator
};

// Expands format controls such as "(A(2),I(10),3A,2(b11,b12))" into one entry per subfield, at
// most `limit` of them: nested repeats multiply, so a few bytes of controls could otherwise ask for
// billions of entries. `full` is cleared when the controls describe more than the limit (the
// entries up to it are kept).
struct Expansion {
    std::size_t limit;
    bool full = true;
};

// Parses from `at` up to a closing parenthesis or the end of the text and leaves `at` on that
// parenthesis. Returns false on unreadable text or on nesting deeper than 8 levels.
bool expandFormats(QByteArray const& text, int& at, std::vector<Subfield>& out, Expansion& expansion, int depth = 0)
{
    if (depth > 8)
        return false;
    while (at < text.size() && text[at] != ')') {
        if (text[at] == ',' || text[at] == ' ') {
            ++at;
            continue;
        }
        // A repeat beyond the limit cannot be held anyway: it counts as one more than the limit,
        // and its further digits are not multiplied in (the multiplication never overflows: the
        // limit is far below a tenth of the type's range).
        std::size_t repeat = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            std::size_t const digit = std::size_t(text[at++] - '0');
            if (repeat <= expansion.limit)
                repeat = repeat * 10 + digit;
        }
        // With limit 10 and "250A", repeat grows to 25 and then stops multiplying. It is clamped
        // to 11. A missing count means 1.
        repeat = std::min(repeat, expansion.limit + 1);
        repeat = std::max<std::size_t>(repeat, 1);
        if (at >= text.size())
            return false;
        std::vector<Subfield> group;
        if (text[at] == '(') {
            ++at;
            // The nested call fills `group`, so its own room counts only the group's entries, at
            // most limit of them.
            if (!expandFormats(text, at, group, expansion, depth + 1) || at >= text.size())
                return false;
            // A group cut short at the limit ends the whole expansion. Its entries are added once,
            // without its repeat, and the text after it is not read.
            if (!expansion.full) {
                out.insert(out.end(), group.begin(), group.end());
                return true;
            }
            // Steps past the group's closing parenthesis.
            ++at;
        } else {
            char const type = text[at++];
            int width = 0;
            // bNN: the second digit is the width in bytes, so b12 is 2 bytes and b14 is 4.
            if (type == 'b') {
                if (at + 1 >= text.size())
                    return false;
                width = text[at + 1] - '0';
                at += 2;
            } else if (at < text.size() && text[at] == '(') {
                int const close = text.indexOf(')', at);
                if (close < 0)
                    return false;
                // A(2) gives 2 bytes. B(16) counts bits, so it also gives 2 bytes. A type with no
                // parenthesis keeps width 0 and ends at a unit terminator.
                width = text.mid(at + 1, close - at - 1).toInt();
                if (type == 'B') // a bit string: its width counts bits
                    width /= 8;
                at = close + 1;
            }
            if (width < 0 || width > 1 << 16)
                return false;
            group.push_back({type, width});
        }
        // An empty group repeated is nothing, however deep it nests.
        for (std::size_t i = 0; i < repeat && !group.empty(); ++i) {
            // The room left below the limit in `out`, never negative.
            std::size_t const room = expansion.limit - std::min(out.size(), expansion.limit);
            // With limit 5, out holding 3 and a two-entry group repeated twice: the first copy
            // fills out to 5. The second copy finds room 0, adds nothing and clears full.
            if (group.size() > room) {
                out.insert(out.end(), group.begin(), group.begin() + std::ptrdiff_t(room));
                expansion.full = false;
                return true;
            }
            out.insert(out.end(), group.begin(), group.end());
        }
    }
    return true;
}

// The subfields of the format controls, at most `limit`; `full` tells whether that was all.
std::vector<Subfield> subfieldsOf(QByteArray formats, std::size_t limit, bool& full, QString& error)
{
    // Outer parentheses are stripped, so "(A(2),I(10))" is parsed as "A(2),I(10)".
    formats = formats.trimmed();
    if (formats.startsWith('(') && formats.endsWith(')'))
        formats = formats.mid(1, formats.size() - 2);
    std::vector<Subfield> subfields;
    int at = 0;
    Expansion expansion{limit};
    // A full expansion must have read the text to its end: a stray ')' stops expandFormats early
    // and is an error. An expansion cut at the limit stops early by design, so it is not checked.
    if (!expandFormats(formats, at, subfields, expansion) || (expansion.full && at != formats.size())) {
        error = "unreadable format controls " + QString::fromLatin1(formats);
        // On error `full` is left as the caller set it and no subfields are returned.
        return {};
    }
    full = expansion.full;
    return subfields;
}

struct RawRecord {
    bool descriptive = false;
    std::vector<std::pair<QByteArray, QByteArray>> fields; // tag, content without the terminator
};

bool readRecord(QByteArray const& bytes, qsizetype& at, RawRecord& out, QString& error)
{
    // `at` is the record's first byte. It only moves forward on success, to the next record.
    if (bytes.size() - at < kLeaderSize) {
        error = "record leader cut short";
        return false;
    }
    QByteArray const leader = bytes.mid(at, kLeaderSize);
    bool ok1 = false;
    bool ok2 = false;
    qsizetype const length = leader.left(5).toLongLong(&ok1);
    // The base address of the field area, at offsets 12 to 16 of the leader.
    qsizetype const base = leader.mid(12, 5).trimmed().toLongLong(&ok2);
    // The single digits at offsets 20, 21 and 23 set the widths of each directory entry's parts.
    int const sizeOfLength = leader[20] - '0';
    int const sizeOfPosition = leader[21] - '0';
    int const sizeOfTag = leader[23] - '0';
    if (!ok1 || !ok2 || length < kLeaderSize || base <= kLeaderSize || base > length || sizeOfLength < 1
        || sizeOfLength > 9 || sizeOfPosition < 1 || sizeOfPosition > 9 || sizeOfTag < 1 || sizeOfTag > 9) {
        error = "not an ISO 8211 record leader";
        return false;
    }
    if (bytes.size() - at < length) {
        error = "record cut short";
        return false;
    }
    // An 'L' at offset 6 marks the descriptive record, as record() writes it.
    out.descriptive = leader[6] == 'L';
    out.fields.clear();
    int const entrySize = sizeOfTag + sizeOfLength + sizeOfPosition;
    // The fields together hold no more than the field area: overlapping entries would copy the
    // area again for each of them.
    qsizetype areaLeft = length - base;
    // Entries run from the end of the leader to the directory's terminator at base - 1. A
    // remainder shorter than one entry is ignored.
    for (qsizetype entry = at + kLeaderSize; entry + entrySize <= at + base - 1; entry += entrySize) {
        QByteArray const tag = bytes.mid(entry, sizeOfTag);
        qsizetype const fieldLength = bytes.mid(entry + sizeOfTag, sizeOfLength).toLongLong(&ok1);
        qsizetype const position = bytes.mid(entry + sizeOfTag + sizeOfLength, sizeOfPosition).toLongLong(&ok2);
        // With an area of 100 bytes and two entries of 60 each, the second entry fails even though
        // each would fit alone.
        areaLeft -= fieldLength;
        // fieldLength must be at least 1 because the field terminator counts in it.
        if (!ok1 || !ok2 || fieldLength < 1 || position < 0 || base + position + fieldLength > length || areaLeft < 0) {
            error = "damaged record directory";
            return false;
        }
        // Drops the field's last byte, its terminator.
        out.fields.emplace_back(tag, bytes.mid(at + base + position, fieldLength - 1));
    }
    at += length;
    return true;
}

// Splits one field's content by its description.
bool decodeField(QByteArray const& content, std::vector<Subfield> const& subfields, std::vector<QByteArray>& values)
{
    qsizetype at = 0;
    for (Subfield const& subfield : subfields) {
        // `at` passes the end only when a variable subfield ran to the end of the content without
        // a terminator. Any subfield after that fails the field.
        if (at > content.size())
            return false;
        if (subfield.width > 0) {
            if (at + subfield.width > content.size())
                return false;
            values.push_back(content.mid(at, subfield.width));
            at += subfield.width;
            continue;
        }
        // A variable subfield ends at the next unit terminator, or at the content's end if there
        // is none. The terminator itself is skipped.
        qsizetype end = content.indexOf(kUnitTerminator, at);
        if (end < 0)
            end = content.size();
        values.push_back(content.mid(at, end - at));
        at = end + 1;
    }
    return true;
}

} // namespace

QByteArray writeFile(std::vector<FieldDescription> const& fields, std::vector<Record> const& records)
{
    // The control field starts with its own field controls. The loop appends one tag pair per
    // described field.
    QByteArray control = "0000;&   ";
    std::vector<std::pair<QByteArray, QByteArray>> descriptive;
    // Describes the record identifier: it has no labels and one binary subfield b12, the 2-byte id
    // that every data record starts with.
    QByteArray const recordId = QByteArray("0100;&   ") + "DDF RECORD IDENTIFIER" + kUnitTerminator + kUnitTerminator
        + "(b12)" + kFieldTerminator;
    descriptive.emplace_back("0001", recordId);
    for (FieldDescription const& field : fields) {
        // A caller's own "0001" would duplicate the record identifier described above.
        if (field.tag == "0001")
            continue;
        control += "0001" + field.tag;
        // The content is the controls, name, labels joined by '!', and formats. The first parts
        // end with unit terminators and the formats end with the field terminator;
        // readDescriptions splits them back the same way.
        descriptive.emplace_back(field.tag, field.control + field.name + kUnitTerminator + field.labels.join('!')
                                                + kUnitTerminator + field.formats + kFieldTerminator);
    }
    // The control field goes in first place, but only now, because its tag pairs come from the
    // loop.
    descriptive.insert(descriptive.begin(), {"0000", control + kFieldTerminator});
    QByteArray file = record(true, descriptive);
    std::unordered_map<QByteArray, FieldDescription const*> layouts;
    // With duplicate tags, emplace keeps the first description.
    for (FieldDescription const& field : fields)
        layouts.emplace(field.tag, &field);
    quint16 id = 0;
    for (Record const& data : records) {
        ++id;
        // Two bytes, low byte first, as b12 reads them. The first record gets id 1.
        char idBytes[2] = {char(id & 0xff), char(id >> 8)};
        std::vector<std::pair<QByteArray, QByteArray>> fieldsOut{{"0001", QByteArray(idBytes, 2) + kFieldTerminator}};
        for (Field const& field : data) {
            auto const layout = layouts.find(field.tag);
            // Only the subfields the values fill matter here.
            QString error;
            bool full = true;
            // An undescribed tag writes every value as a variable subfield.
            std::vector<Subfield> const subfields = layout == layouts.end()
                ? std::vector<Subfield>{}
                : subfieldsOf(layout->second->formats, field.values.size(), full, error);
            QByteArray content;
            for (std::size_t i = 0; i < field.values.size(); ++i) {
                // Fixed-width subfields are padded and carry no terminator; the values of a
                // repeating field run through its subfields again and again.
                int const width = subfields.empty() ? 0 : subfields[i % subfields.size()].width;
                if (width > 0)
                    content += field.values[i].leftJustified(width, ' ', true);
                else
                    content += field.values[i] + kUnitTerminator;
            }
            fieldsOut.emplace_back(field.tag, content + kFieldTerminator);
        }
        file += record(false, fieldsOut);
    }
    return file;
}

namespace {

// The file's first record, which must be its data descriptive record.
bool readDescriptiveRecord(QByteArray const& bytes, qsizetype& at, RawRecord& raw, QString& error)
{
    if (!readRecord(bytes, at, raw, error))
        return false;
    if (!raw.descriptive)
        error = "no data descriptive record";
    return raw.descriptive;
}

} // namespace

std::optional<std::vector<FieldDescription>> readDescriptions(QByteArray const& bytes, QString& error)
{
    qsizetype at = 0;
    RawRecord raw;
    if (!readDescriptiveRecord(bytes, at, raw, error))
        return std::nullopt;
    std::vector<FieldDescription> fields;
    for (auto const& [tag, content] : raw.fields) {
        // The field controls come first; the rest splits into name, labels and formats.
        QList<QByteArray> const parts = content.mid(kFieldControlLength).split(kUnitTerminator);
        // The control field, the record identifier and fields without labels are left out, so that
        // writeFile can add its own.
        if (tag == "0000" || tag == "0001" || parts.size() < 3 || parts[1].isEmpty())
            continue;
        fields.push_back({tag, parts[0], parts[1].split('!'), parts[2], content.left(kFieldControlLength)});
    }
    return fields;
}

QByteArray binary(qint64 value, int width)
{
    // Little-endian: binary(258, 2) gives bytes 0x02, 0x01. Bits above the width are dropped, so a
    // negative value comes out in two's complement.
    QByteArray bytes(width, 0);
    for (int i = 0; i < width; ++i)
        bytes[i] = char((quint64(value) >> (8 * i)) & 0xff);
    return bytes;
}

qint64 unsignedValue(QByteArray const& bytes)
{
    quint64 value = 0;
    // Reads from the last byte down, so bytes 0x02, 0x01 give 258. Only the first 8 bytes of a
    // longer array are read.
    for (int i = std::min<int>(bytes.size(), 8) - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[i]);
    return qint64(value);
}

qint64 signedValue(QByteArray const& bytes)
{
    int const width = std::min<int>(bytes.size(), 8);
    // 8 bytes already fill qint64 and 0 bytes give 0, so neither needs sign extension.
    if (width == 0 || width == 8)
        return unsignedValue(bytes);
    qint64 const value = unsignedValue(bytes);
    qint64 const sign = qint64(1) << (8 * width - 1);
    // Flips the top bit and subtracts it. For the 2 bytes 0xFFFF, sign is 0x8000 and 0x7FFF -
    // 0x8000 gives -1.
    return (value ^ sign) - sign;
}

std::optional<std::vector<Record>> readFile(QByteArray const& bytes, QString& error)
{
    qsizetype at = 0;
    RawRecord descriptive;
    if (!readDescriptiveRecord(bytes, at, descriptive, error))
        return std::nullopt;
    // The data records first: each subfield takes at least one byte of its field (its terminator
    // or its width), so the longest instance of a field bounds how far its format controls may
    // expand.
    std::vector<RawRecord> raws;
    std::map<QByteArray, std::size_t> longest;
    // Every byte after the descriptive record must form whole records, or the file fails.
    while (at < bytes.size()) {
        RawRecord raw;
        if (!readRecord(bytes, at, raw, error))
            return std::nullopt;
        for (auto const& [tag, content] : raw.fields)
            longest[tag] = std::max(longest[tag], std::size_t(content.size()));
        raws.push_back(std::move(raw));
    }
    // By tag: a record may hold thousands of fields, each looked up here.
    std::unordered_map<QByteArray, std::vector<Subfield>> layouts;
    for (auto const& [tag, content] : descriptive.fields) {
        if (tag == "0000")
            continue;
        QList<QByteArray> const parts = content.mid(kFieldControlLength).split(kUnitTerminator);
        if (parts.size() < 3)
            continue;
        if (parts[1].isEmpty()) // elementary field: the record identifier
            continue;
        auto const used = longest.find(tag);
        if (used == longest.end()) // no record holds it
            continue;
        bool full = true;
        // The limit is the longest instance plus one. Controls that describe more subfields than
        // that are refused just below, instead of being expanded without end.
        std::vector<Subfield> subfields = subfieldsOf(parts[2], used->second + 1, full, error);
        if (subfields.empty()) {
            // An empty result with no error means the controls parsed but described nothing, such
            // as "()".
            if (error.isEmpty())
                error = "format controls of " + QString::fromLatin1(tag) + " describe no subfields";
            return std::nullopt;
        }
        if (!full) {
            error = "format controls of " + QString::fromLatin1(tag) + " describe more than its field holds";
            return std::nullopt;
        }
        layouts.emplace(tag, std::move(subfields));
    }
    std::vector<Record> records;
    for (RawRecord const& raw : raws) {
        Record data;
        for (auto const& [tag, content] : raw.fields) {
            auto const layout = layouts.find(tag);
            // Fields without a layout, such as the record identifier, are left out of the records.
            if (layout == layouts.end())
                continue;
            Field field{tag, {}};
            if (!decodeField(content, layout->second, field.values)) {
                error = "field " + QString::fromLatin1(tag) + " cut short";
                return std::nullopt;
            }
            data.push_back(std::move(field));
        }
        records.push_back(std::move(data));
    }
    return records;
}

namespace {

FieldDescription const& catdDescription()
{
    // Built once on first use. Its formats make A(2), I(10) and A(3) fixed widths; all other
    // subfields end with a unit terminator.
    static FieldDescription const description{
        "CATD", "Catalogue Directory", {"RCNM", "RCID", "FILE", "LFIL", "VOLM", "IMPL", "SLAT", "WLON", "NLAT", "ELON",
                                        "CRCS", "COMT"},
        "(A(2),I(10),3A,A(3),4R,2A)"};
    return description;
}

QByteArray coordinate(double value)
{
    // Fixed point with seven decimals.
    return QByteArray::number(value, 'f', 7);
}

} // namespace

QByteArray writeCatalogue(std::vector<CatalogueEntry> const& entries)
{
    std::vector<Record> records;
    int id = 0;
    for (CatalogueEntry const& entry : entries) {
        ++id;
        // Twelve values in CATD order. RCID is the 1-based entry count in 10 digits, and the
        // comment is left empty.
        records.push_back({Field{"CATD",
                                 {"CD", QByteArray::number(id).rightJustified(10, '0'), entry.file.toLatin1(),
                                  entry.longFile.toLatin1(), "V01X01", entry.implementation.toLatin1().leftJustified(3, ' ', true),
                                  coordinate(entry.south), coordinate(entry.west), coordinate(entry.north),
                                  coordinate(entry.east), entry.crc.toLatin1(), {}}}});
    }
    return writeFile({catdDescription()}, records);
}

std::optional<std::vector<CatalogueEntry>> readCatalogue(QByteArray const& bytes, QString& error)
{
    std::optional<std::vector<Record>> const records = readFile(bytes, error);
    if (!records)
        return std::nullopt;
    std::vector<CatalogueEntry> entries;
    for (Record const& data : *records) {
        for (Field const& field : data) {
            if (field.tag != "CATD")
                continue;
            // Only 11 values are required: the twelfth, the comment, may be missing.
            if (field.values.size() < 11) {
                error = "CATD record without its subfields";
                return std::nullopt;
            }
            CatalogueEntry entry;
            entry.file = QString::fromLatin1(field.values[2]).trimmed();
            entry.longFile = QString::fromLatin1(field.values[3]).trimmed();
            entry.implementation = QString::fromLatin1(field.values[5]).trimmed();
            // Text that is not a number reads as 0.
            entry.south = field.values[6].toDouble();
            entry.west = field.values[7].toDouble();
            entry.north = field.values[8].toDouble();
            entry.east = field.values[9].toDouble();
            entry.crc = QString::fromLatin1(field.values[10]).trimmed();
            entries.push_back(entry);
        }
    }
    if (entries.empty()) {
        error = "catalogue without CATD records";
        return std::nullopt;
    }
    return entries;
}

QString crcText(QByteArray const& bytes)
{
    // crc32(0, Z_NULL, 0) gives zlib's initial value. The size is cast to uInt, zlib's length
    // type.
    uLong const crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<Bytef const*>(bytes.constData()), uInt(bytes.size()));
    // Upper-case hexadecimal padded to eight digits: 0x1a2b gives 00001A2B.
    return QString::number(qulonglong(crc), 16).toUpper().rightJustified(8, '0');
}

} // namespace sim::iso8211
