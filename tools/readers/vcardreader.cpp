/*
 * Parses the bytes of a whole vCard file into readable contacts and per-card problems. LineCursor
 * walks the physical lines, and ReadVcards joins folded, quoted-printable and base64 continuation
 * lines into logical lines. Each logical line between BEGIN:VCARD and END:VCARD is split by
 * ParseProperty into a Property and passed to one CardBuilder, whose Add fills the contact record
 * and whose Finish picks the sort name. A card keeps only its first error; the rest of that card
 * is skipped, and it is reported as a problem while the other cards are still returned.
 */
#include "vcardreader.h"

#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <optional>

namespace zvdev {
namespace {

// What one card may cost (see the header): a value past these is left out with a note.
constexpr qsizetype kMaxTextValue = 64 * 1024;     // raw bytes of a text value, after unfolding
constexpr qsizetype kMaxParameters = 64 * 1024;    // bytes of a property's name and parameters
constexpr qsizetype kMaxPhoto = 8 * 1024 * 1024;   // decoded bytes of a photo
constexpr int kMaxNotes = 100;                     // notes kept per card; the rest are counted

// One logical line: folds joined, split into name, parameters and raw value bytes.
struct Property {
    int line = 0;                   // physical line where it starts
    QByteArray name;                // upper case, group removed
    std::vector<QByteArray> types;  // TYPE values and bare 2.1 parameters, lower case
    QByteArray encoding;            // ENCODING, upper case ("" when none)
    QByteArray charset;             // CHARSET ("" when none)
    QByteArray value;               // the raw value after the colon
    bool oversized = false;         // name and parameters past kMaxParameters: not parsed
};

// Only the first CardError of a card is kept; its line is where the fault is, which may be after
// the card's BEGIN line.
struct CardError {
    int line;
    QString reason;
};

// An empty line is not base64, so a blank line ends a 2.1 base64 run in ReadVcards.
bool IsBase64Line(QByteArrayView line)
{
    if (line.isEmpty())
        return false;
    for (char c : line) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '='))
            return false;
    }
    return true;
}

// Splits at `separator` outside double quotes.
std::vector<QByteArray> SplitOutsideQuotes(const QByteArray &text, char separator)
{
    std::vector<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    // Quote characters are kept in the parts, and each one flips the state: `a;"b;c";d` splits
    // into `a`, `"b;c"` and `d`.
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    parts.push_back(current);
    return parts;
}

// Looks at the whole name-and-parameters text, so the bare 2.1 form and ENCODING=QUOTED-PRINTABLE
// are both found.
bool IsQuotedPrintable(const QByteArray &head)
{
    return head.toUpper().contains("QUOTED-PRINTABLE");
}

std::optional<Property> ParseProperty(const QByteArray &logical, int line, QString &error)
{
    // The value starts at the first colon outside quotes, so `X;P="a:b":v` has the value `v`.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < logical.size(); ++i) {
        if (logical.at(i) == '"')
            quoted = !quoted;
        else if (logical.at(i) == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    // A colon at index 0 means an empty name; -1 means no colon at all.
    if (colon <= 0) {
        error = QStringLiteral("not a property line (no name and colon)");
        return std::nullopt;
    }
    Property property;
    property.line = line;
    // The value and parameters are never copied for an oversized head; the name is capped at 64
    // bytes, only to name it in the note.
    if (colon > kMaxParameters) {
        // Left out by the card; only the name is kept, for the note.
        const qsizetype nameEnd = std::min(logical.indexOf(';'), qsizetype(64));
        property.name = logical.left(nameEnd).trimmed().toUpper();
        property.oversized = true;
        return property;
    }
    property.value = logical.mid(colon + 1);
    std::vector<QByteArray> head = SplitOutsideQuotes(logical.left(colon), ';');
    QByteArray name = head.front().trimmed().toUpper();
    // Drops a group prefix: `ITEM1.TEL` becomes `TEL`.
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    property.name = name;
    for (std::size_t i = 1; i < head.size(); ++i) {
        const QByteArray param = head[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        // A parameter without '=' is the 2.1 bare form: `TEL;CELL;VOICE` gives the types cell and
        // voice.
        if (eq < 0) {
            const QByteArray bare = param.toLower();
            if (bare == "quoted-printable" || bare == "base64")
                property.encoding = bare.toUpper();
            else
                property.types.push_back(bare);
            continue;
        }
        const QByteArray key = param.left(eq).trimmed().toUpper();
        QByteArray value = param.mid(eq + 1).trimmed();
        // A lone `"` passes both end tests, so the size test leaves it unchanged.
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        if (key == "ENCODING")
            property.encoding = value.toUpper();
        else if (key == "CHARSET")
            property.charset = value;
        else if (key == "TYPE") {
            // `TYPE="work,voice"` has its quotes removed above and then gives two types.
            for (const QByteArray &type : SplitOutsideQuotes(value, ','))
                property.types.push_back(type.trimmed().toLower());
        }
    }
    return property;
}

std::optional<QByteArray> DecodeQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '=') {
            out.append(c);
            continue;
        }
        // `abc=` gives `abc`, but `abc=4` has only one hex digit and fails.
        if (i + 1 >= text.size())
            break;  // a soft break left at the very end
        if (i + 2 >= text.size())
            return std::nullopt;
        bool ok = false;
        // `=C3` appends the byte 0xC3; a non-hex pair such as `=4G` rejects the whole value.
        const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        out.append(static_cast<char>(byte));
        i += 2;
    }
    return out;
}

// Decodes the raw value bytes to text: transfer encoding, then charset. Bytes not
// valid in the charset (also a sequence cut off at the end) become U+FFFD, counted in
// `replaced`.
std::optional<QString> DecodeText(const Property &p, QString &error, int &replaced)
{
    QByteArray bytes = p.value;
    if (p.encoding == "QUOTED-PRINTABLE") {
        const std::optional<QByteArray> decoded = DecodeQuotedPrintable(bytes);
        if (!decoded) {
            error = QStringLiteral("broken quoted-printable value");
            return std::nullopt;
        }
        bytes = *decoded;
    }
    // Without CHARSET the bytes are read as UTF-8.
    const QByteArray charset = p.charset.isEmpty() ? QByteArray("UTF-8") : p.charset;
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        error = QStringLiteral("unknown charset %1").arg(QString::fromLatin1(charset));
        return std::nullopt;
    }
    QString text = decoder.decode(bytes);
    replaced = 0;
    if (decoder.hasError()) {
        // Replacement characters the value itself spelled out are not counted.
        replaced = static_cast<int>(text.count(QChar(QChar::ReplacementCharacter)));
        if (decoder.name() == QStringLiteral("UTF-8"))
            replaced -= static_cast<int>(bytes.count("\xEF\xBF\xBD"));
    }
    return text;
}

// Backslash escapes of text values; `separator` (';' or ',') splits components.
QStringList SplitComponents(const QString &text, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A trailing lone backslash is not an escape and is kept as an ordinary character. `\n`
        // and `\N` become a newline, and any other escaped character, such as `\;` or `\,`, stands
        // for itself.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            current.append(next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar('\n') : next);
            continue;
        }
        if (c == separator) {
            parts << current;
            current.clear();
            continue;
        }
        current.append(c);
    }
    parts << current;
    return parts;
}

// Uses the null QChar as the separator, so escapes are resolved, and joining with an empty string
// puts back whatever the split produced.
QString Unescape(const QString &text) { return SplitComponents(text, QChar()).join(QString()); }

// Types are already lower case from ParseProperty, so callers pass lower-case names.
bool HasType(const Property &p, const char *type)
{
    for (const QByteArray &t : p.types) {
        if (t == type)
            return true;
    }
    return false;
}

// Collects one card: Add is called for each property in file order, then Finish once. Finish moves
// the contact out, so the builder is spent afterwards.
class CardBuilder {
public:
    explicit CardBuilder(int line) { m_contact.line = line; }

    std::optional<CardError> Add(const Property &p);
    std::optional<CardError> Finish(VcardContact &out);

private:
    void AddTelephone(const Property &p, const QString &number);
    // Each note is prefixed with the property's line. Past kMaxNotes notes are only counted, and
    // Finish adds one summary note for them.
    void Note(const Property &p, const QString &text)
    {
        if (m_contact.notes.size() < kMaxNotes)
            m_contact.notes << QStringLiteral("line %1: %2").arg(p.line).arg(text);
        else
            ++m_moreNotes;
    }
    // Returns the first empty field in the given order, or null when all are filled.
    QString *FirstFree(std::initializer_list<QString *> fields)
    {
        for (QString *field : fields) {
            if (field->isEmpty())
                return field;
        }
        return nullptr;
    }
    void AddPhoto(const Property &p);

    VcardContact m_contact;
    QString m_formattedName;  // FN
    QString m_organisation;   // ORG, the last resort for a sort name
    bool m_hasName = false;   // N seen
    QByteArray m_version;     // VERSION
    int m_moreNotes = 0;      // notes past kMaxNotes, only counted
};

// A returned CardError refuses the whole card. A value left out with a note still returns nullopt,
// so the card survives.
std::optional<CardError> CardBuilder::Add(const Property &p)
{
    zv::PimContactRecord &r = m_contact.record;
    if (p.name == "VERSION") {
        m_version = p.value.trimmed();
        // Only 2.1, 3.0 and 4.0 are accepted; any other VERSION value fails the card.
        if (m_version != "2.1" && m_version != "3.0" && m_version != "4.0")
            return CardError{p.line, QStringLiteral("unsupported vCard version %1").arg(QString::fromLatin1(m_version))};
        return std::nullopt;
    }
    static const QByteArray kKnown[] = {"N", "FN", "ORG", "TEL", "EMAIL", "URL", "PHOTO", "UID"};
    // Properties outside this list are ignored silently, with no note.
    if (std::find(std::begin(kKnown), std::end(kKnown), p.name) == std::end(kKnown))
        return std::nullopt;
    // PHOTO is handled before the text size limit, because AddPhoto applies its own limit to the
    // decoded size.
    if (p.name == "PHOTO") {
        AddPhoto(p);
        return std::nullopt;
    }
    if (p.oversized) {
        Note(p, QStringLiteral("%1 left out: its parameters are longer than %2 bytes")
                    .arg(QString::fromLatin1(p.name)).arg(kMaxParameters));
        ++m_contact.leftOutValues;
        return std::nullopt;
    }
    // Measured on the raw bytes, before quoted-printable decoding and before charset decoding.
    if (p.value.size() > kMaxTextValue) {
        Note(p, QStringLiteral("%1 value of %2 bytes left out (longer than %3 bytes)")
                    .arg(QString::fromLatin1(p.name)).arg(p.value.size()).arg(kMaxTextValue));
        ++m_contact.leftOutValues;
        return std::nullopt;
    }
    QString error;
    int replaced = 0;
    const std::optional<QString> text = DecodeText(p, error, replaced);
    if (!text)
        return CardError{p.line, error};
    if (replaced > 0) {
        Note(p, QStringLiteral("%1: %2 character(s) not valid %3 replaced with U+FFFD")
                    .arg(QString::fromLatin1(p.name)).arg(replaced)
                    .arg(p.charset.isEmpty() ? QStringLiteral("UTF-8") : QString::fromLatin1(p.charset)));
        m_contact.replacedCharacters += replaced;
    }
    if (p.name == "N") {
        const QStringList parts = SplitComponents(*text, QLatin1Char(';'));
        // `Doe;John,Paul;;;` gives last name "Doe" and first name "John Paul"; missing components
        // read as empty.
        r.lastName = parts.value(0).replace(QLatin1Char(','), QLatin1Char(' ')).trimmed();
        r.firstName = parts.value(1).replace(QLatin1Char(','), QLatin1Char(' ')).trimmed();
        m_hasName = true;
    } else if (p.name == "FN") {
        m_formattedName = Unescape(*text).trimmed();
    } else if (p.name == "ORG") {
        // Only the first component is kept: `Acme;Sales` gives "Acme".
        m_organisation = SplitComponents(*text, QLatin1Char(';')).value(0).trimmed();
    } else if (p.name == "TEL") {
        QString number = Unescape(*text).trimmed();
        // Strips the `tel:` URI prefix of 4.0 values, in any case.
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            number = number.mid(4);
        if (!number.isEmpty())
            AddTelephone(p, number);
    } else if (p.name == "EMAIL") {
        const QString address = Unescape(*text).trimmed();
        // The first two addresses fill email1 then email2; later ones become notes.
        if (QString *field = FirstFree({&r.email1Address, &r.email2Address}); field && !address.isEmpty())
            *field = address;
        else if (!address.isEmpty())
            Note(p, QStringLiteral("third e-mail address %1 left out").arg(address));
    } else if (p.name == "UID") {
        m_contact.uid = Unescape(*text).trimmed();
    } else if (p.name == "URL") {
        const QString url = Unescape(*text).trimmed();
        if (r.webPage.isEmpty())
            r.webPage = url;
        else if (!url.isEmpty())
            Note(p, QStringLiteral("second web address %1 left out").arg(url));
    }
    return std::nullopt;
}

void CardBuilder::AddTelephone(const Property &p, const QString &number)
{
    zv::PimContactRecord &r = m_contact.record;
    // A number typed both fax and cell is still kept, as a mobile number.
    if (HasType(p, "fax") && !HasType(p, "cell")) {
        Note(p, QStringLiteral("fax number %1 left out (no fax field)").arg(number));
        return;
    }
    QString *field = nullptr;
    bool typed = true;
    // The order of these tests decides: a number typed cell and work goes only to the mobile
    // field.
    if (HasType(p, "cell"))
        field = FirstFree({&r.mobileTelephoneNumber});
    else if (HasType(p, "car"))
        field = FirstFree({&r.carTelephoneNumber});
    else if (HasType(p, "pager"))
        field = FirstFree({&r.pagerNumber});
    else if (HasType(p, "work"))
        field = FirstFree({&r.businessTelephoneNumber, &r.business2TelephoneNumber});
    else if (HasType(p, "home"))
        field = FirstFree({&r.homeTelephoneNumber, &r.home2TelephoneNumber});
    else
        typed = false;
    // An untyped number goes to the first free phone field, mobile first (this is a
    // text-message client); a typed one whose own fields are taken goes to a free
    // home or work field rather than being lost.
    if (!field && !typed)
        field = FirstFree({&r.mobileTelephoneNumber, &r.homeTelephoneNumber,
                           &r.businessTelephoneNumber, &r.home2TelephoneNumber,
                           &r.business2TelephoneNumber});
    else if (!field)
        field = FirstFree({&r.homeTelephoneNumber, &r.businessTelephoneNumber,
                           &r.home2TelephoneNumber, &r.business2TelephoneNumber});
    // Reached when the type's own fields and the fallback fields are all filled.
    if (!field) {
        Note(p, QStringLiteral("number %1 left out (no free phone field)").arg(number));
        return;
    }
    *field = number;
}

void CardBuilder::AddPhoto(const Property &p)
{
    // Photo rejections other than size add a note but do not count in leftOutValues.
    if (p.oversized) {
        Note(p, QStringLiteral("photo left out: its parameters are longer than %1 bytes").arg(kMaxParameters));
        ++m_contact.leftOutValues;
        return;
    }
    QByteArray data = p.value.trimmed();
    QByteArray payload;
    // A 4.0 data URI such as `data:image/jpeg;base64,...` must declare base64 before the comma.
    if (data.startsWith("data:")) {
        const qsizetype comma = data.indexOf(',');
        if (comma < 0 || !data.left(comma).endsWith(";base64")) {
            Note(p, QStringLiteral("photo data URI is not base64, left out"));
            return;
        }
        payload = data.mid(comma + 1);
    } else if (p.encoding == "B" || p.encoding == "BASE64") {
        payload = data;
    } else {
        Note(p, QStringLiteral("photo given by reference, not fetched"));
        return;
    }
    // Whitespace left from folding is removed before the size test and before decoding.
    payload.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // The decoded size, known before decoding (padding '=' stands for no byte).
    const qsizetype size = payload.size() / 4 * 3 - (payload.endsWith("==") ? 2 : payload.endsWith('=') ? 1 : 0);
    if (size > kMaxPhoto) {
        Note(p, QStringLiteral("photo of %1 bytes left out (larger than %2 bytes)").arg(size).arg(kMaxPhoto));
        ++m_contact.leftOutValues;
        return;
    }
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    // Invalid base64 and an empty result are both treated as no photo.
    if (!decoded || decoded.decoded.isEmpty()) {
        Note(p, QStringLiteral("photo is not valid base64, left out"));
        return;
    }
    const QByteArray &bytes = decoded.decoded;
    // The JPEG start-of-image bytes and the PNG signature; any other format is refused.
    const bool jpeg = bytes.startsWith("\xFF\xD8\xFF");
    const bool png = bytes.startsWith("\x89PNG\r\n\x1A\n");
    if (!jpeg && !png) {
        Note(p, QStringLiteral("photo is neither JPEG nor PNG, left out"));
        return;
    }
    // The first valid photo is kept; a later one is decoded and checked first, then noted and
    // dropped.
    if (!m_contact.record.picture.isEmpty()) {
        Note(p, QStringLiteral("second photo left out"));
        return;
    }
    m_contact.record.picture = bytes;
}

std::optional<CardError> CardBuilder::Finish(VcardContact &out)
{
    zv::PimContactRecord &r = m_contact.record;
    // The sort name comes from FN, then "Last, First", then whichever name part exists, then ORG.
    // For example, `N:Doe;John` with no FN gives "Doe, John".
    if (!m_formattedName.isEmpty()) {
        r.sortName = m_formattedName;
    } else if (!r.lastName.isEmpty() && !r.firstName.isEmpty()) {
        r.sortName = r.lastName + QLatin1String(", ") + r.firstName;
    } else if (!r.lastName.isEmpty() || !r.firstName.isEmpty()) {
        r.sortName = r.lastName.isEmpty() ? r.firstName : r.lastName;
    } else {
        r.sortName = m_organisation;
    }
    // The picture and the UID do not count, so a card with only a photo and no name is refused.
    const bool hasField = !r.homeTelephoneNumber.isEmpty() || !r.businessTelephoneNumber.isEmpty()
        || !r.mobileTelephoneNumber.isEmpty() || !r.pagerNumber.isEmpty()
        || !r.email1Address.isEmpty() || !r.webPage.isEmpty() || !r.home2TelephoneNumber.isEmpty()
        || !r.business2TelephoneNumber.isEmpty() || !r.email2Address.isEmpty()
        || !r.carTelephoneNumber.isEmpty();
    if (r.sortName.isEmpty() && !hasField)
        return CardError{m_contact.line, QStringLiteral("card has neither a name nor a number")};
    if (m_moreNotes > 0)
        m_contact.notes << QStringLiteral("line %1: %2 more note(s) for this card left out")
                               .arg(m_contact.line).arg(m_moreNotes);
    // Absent names stay absent in the volume rather than empty.
    if (r.firstName.isEmpty())
        r.firstName = QString();
    if (r.lastName.isEmpty())
        r.lastName = QString();
    out = std::move(m_contact);
    return std::nullopt;
}

// Walks the physical lines of the file without copying them: a line ends at LF, and
// every CR before it belongs to the line end (phones write CR LF, some CR CR LF).
class LineCursor {
public:
    // Skips a UTF-8 byte order mark, so the first property name is not prefixed by it.
    explicit LineCursor(const QByteArray &bytes) : m_bytes(bytes)
    {
        m_line = LineAt(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    }
    // A file ending in LF yields one last empty line at start == size; only past that is the
    // cursor at its end.
    bool AtEnd() const { return m_line.start > m_bytes.size(); }
    QByteArrayView Line() const { return m_line.text; }  // the current line, without its end
    int Number() const { return m_number; }              // 1-based
    // For the last line of a file without a final LF, next is size + 1.
    bool HasNext() const { return m_line.next <= m_bytes.size(); }
    QByteArrayView PeekNext() const { return LineAt(m_line.next).text; }
    void Next()
    {
        m_line = LineAt(m_line.next);
        ++m_number;
    }

private:
    struct Span {
        qsizetype start = 0;  // first byte; past the end of the file when there is no line
        qsizetype next = 0;   // first byte of the line after it
        QByteArrayView text;  // without the line end
    };

    // For example, with "A\r\r\nB" the first span has the text "A" and next 4. The second has the
    // text "B" and next 6, past the 5-byte file.
    Span LineAt(qsizetype start) const
    {
        Span span;
        span.start = start;
        if (start > m_bytes.size()) {
            span.next = start;
            return span;
        }
        qsizetype end = m_bytes.indexOf('\n', start);
        span.next = end < 0 ? m_bytes.size() + 1 : end + 1;
        if (end < 0)
            end = m_bytes.size();
        while (end > start && m_bytes.at(end - 1) == '\r')
            --end;
        span.text = QByteArrayView(m_bytes).sliced(start, end - start);
        return span;
    }

    // Only a reference is held, and every returned view points into these bytes, so they must
    // outlive the cursor.
    const QByteArray &m_bytes;
    Span m_line;        // the current line
    int m_number = 1;   // its number
};

}  // namespace

VcardFile ReadVcards(const QByteArray &bytes)
{
    LineCursor lines(bytes);

    VcardFile file;
    // The card being read; it is empty between cards.
    std::optional<CardBuilder> card;
    std::optional<CardError> cardError;
    // Line of the current card's BEGIN:VCARD, used in the problem message and for a card left open
    // at the end of the file.
    int cardLine = 0;
    // Keeps only the first error of a card; later ones are dropped.
    auto fail = [&](CardError error) {
        if (!cardError)
            cardError = std::move(error);
    };
    // Ends the open card, if any. Finish runs only when no error was recorded, and the card either
    // becomes a contact or a problem; both card and error are then reset for the next card.
    auto close = [&](bool sawEnd, int line) {
        if (!card)
            return;
        if (!sawEnd)
            fail(CardError{line, QStringLiteral("card has no END:VCARD")});
        VcardContact contact;
        if (!cardError)
            cardError = card->Finish(contact);
        if (cardError)
            file.problems.push_back({cardError->line,
                QStringLiteral("card starting on line %1 skipped: %2").arg(cardLine).arg(cardError->reason)});
        else
            file.contacts.push_back(std::move(contact));
        card.reset();
        cardError.reset();
    };

    for (; !lines.AtEnd(); lines.Next()) {
        const int start = lines.Number();
        // Blank lines, including the empty one after a final LF, are skipped.
        if (lines.Line().trimmed().isEmpty())
            continue;
        QByteArray logical = lines.Line().toByteArray();
        // Join folded lines, quoted-printable soft breaks and 2.1 base64 runs.
        const QByteArray head = logical.left(logical.indexOf(':')).toUpper();
        const bool qp = IsQuotedPrintable(head);
        const bool base64 = head.contains("BASE64") || head.contains("ENCODING=B");
        // Blanks at the end of a quoted-printable line are padding, not text.
        auto chopPadding = [&] {
            while (qp && (logical.endsWith(' ') || logical.endsWith('\t')))
                logical.chop(1);
        };
        chopPadding();
        while (lines.HasNext()) {
            const QByteArrayView next = lines.PeekNext();
            // A folded line starts with a blank. In base64 both ends are trimmed; otherwise only
            // the one leading blank is dropped.
            if (!next.isEmpty() && (next.at(0) == ' ' || next.at(0) == '\t')) {
                logical += base64 ? next.trimmed() : next.sliced(1);
            } else if (qp && logical.endsWith('=')) {
                logical.chop(1);
                logical += next;
            } else if (base64 && IsBase64Line(next.trimmed())) {
                logical += next.trimmed();
            } else {
                break;
            }
            lines.Next();
            // Padding is chopped again after each join, so a joined quoted-printable line loses
            // its trailing blanks before its own soft break is checked.
            chopPadding();
        }

        // Only a short line can be BEGIN or END; a huge value is not copied to find out.
        const QByteArray upper = logical.size() < 64 ? logical.trimmed().toUpper() : QByteArray();
        if (upper == "BEGIN:VCARD") {
            // A BEGIN inside an open card ends that card with a missing END error reported at the
            // new BEGIN's line.
            close(false, start);
            card.emplace(start);
            cardLine = start;
            continue;
        }
        if (upper == "END:VCARD") {
            close(true, start);
            continue;
        }
        if (!card || cardError)
            continue;  // text between cards, or the rest of a card already refused
        QString error;
        const std::optional<Property> property = ParseProperty(logical, start, error);
        if (!property) {
            fail(CardError{start, error});
            continue;
        }
        // A refused property records an error, and later lines of this card are then skipped.
        if (std::optional<CardError> e = card->Add(*property))
            fail(std::move(*e));
    }
    // A card still open at the end of the file is reported as missing its END, at its BEGIN line.
    close(false, cardLine);
    return file;
}

}  // namespace zvdev
