/*
 * Prepares metadata for the PNG encoder in the form the library's writer would store it: keywords
 * cleaned as that writer cleans them, the comments and XMP packet as texts, the EXIF DateTime as
 * tIME bytes, and a check of an ICC profile's header and tag table. The getters keep two outcomes
 * apart: an empty value means the chunk is simply left out, while nullopt or false makes the
 * encoder give up on the picture so the library writes it.
 */
#include "jobs/pngmetadata.h"

#include <QtEndian>

#include <memory>

namespace {

constexpr qsizetype kMaxKeyword = 79;

bool printableLatin1(uchar c) {
    // Bytes 0x7F to 0xA0 are controls or the no-break space and count as not printable.
    return (c >= 0x20 && c <= 0x7E) || c >= 0xA1;
}

// The ICC header: size, device class, colour space, connection space, intent, illuminant; a tag table.
constexpr qsizetype kHeaderSize = 128;
constexpr qsizetype kClassAt = 12;
constexpr qsizetype kSpaceAt = 16;
constexpr qsizetype kConnectionAt = 20;
constexpr qsizetype kMagicAt = 36;
constexpr qsizetype kIntentAt = 64;
constexpr qsizetype kIlluminantAt = 68;
constexpr quint32 kD50[] = {0xF6D6, 0x10000, 0xD32D};
constexpr quint32 kMaxIntent = 3;
constexpr qsizetype kTagEntry = 12;

quint32 word(const QByteArray& profile, qsizetype at) {
    return qFromBigEndian<quint32>(profile.constData() + at);
}

QByteArray name(const QByteArray& profile, qsizetype at) {
    return profile.mid(at, 4);
}

// The declared size at offset 0 must equal the real size, and the class, the colour space for the
// picture's kind, the connection space, an intent of at most 3 and the illuminant must all match;
// every word read lies within the first 128 bytes.
bool headerFits(const QByteArray& profile, bool colour) {
    static const QList<QByteArray> classes{"scnr", "mntr", "prtr", "spac"};
    return word(profile, 0) == quint32(profile.size()) && name(profile, kMagicAt) == "acsp" &&
           classes.contains(name(profile, kClassAt)) &&
           name(profile, kSpaceAt) == (colour ? QByteArray("RGB ") : QByteArray("GRAY")) &&
           (name(profile, kConnectionAt) == "XYZ " || name(profile, kConnectionAt) == "Lab ") &&
           word(profile, kIntentAt) <= kMaxIntent && word(profile, kIlluminantAt) == kD50[0] &&
           word(profile, kIlluminantAt + 4) == kD50[1] && word(profile, kIlluminantAt + 8) == kD50[2];
}

bool tagsFit(const QByteArray& profile) {
    // The count is the word after the header; taken in 64 bits and times 12 it cannot overflow
    // before the size check.
    const qint64 count = word(profile, kHeaderSize);
    if (kHeaderSize + 4 + count * kTagEntry > profile.size())
        return false;
    for (qint64 tag = 0; tag < count; ++tag) {
        const qsizetype entry = kHeaderSize + 4 + qsizetype(tag) * kTagEntry;
        // Each entry holds a signature, an offset and a size; offset plus size is added in 64 bits
        // so two large words cannot wrap past the check.
        if (qint64(word(profile, entry + 4)) + word(profile, entry + 8) > profile.size())
            return false;
    }
    return true;
}

// The value of a tag up to its first zero byte, as the writer takes a text.
QByteArray textOf(const FreeImageApi& api, FITAG* tag) {
    const auto* value = static_cast<const char*>(api.GetTagValue(tag));
    if (!value)
        return {};
    const QByteArray bytes(value, qsizetype(api.GetTagLength(tag)));
    const qsizetype end = bytes.indexOf('\0');
    // A value with no zero byte is kept whole at its stated length.
    return end < 0 ? bytes : bytes.left(end);
}

// "YYYY:MM:DD HH:MM:SS": the digits' positions, then what may follow.
constexpr char kDateForm[] = "dddd:dd:dd dd:dd:dd";
// 19, the form's length without the literal's terminating zero.
constexpr qsizetype kDateLength = sizeof kDateForm - 1;

bool inDateForm(const QByteArray& text) {
    // Bytes past the 19th are not examined, so trailing text still passes.
    if (text.size() < kDateLength)
        return false;
    for (qsizetype i = 0; i < kDateLength; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kDateForm[i] == 'd' ? !digit : text[i] != kDateForm[i])
            return false;
    }
    return true;
}

// Deleter that ends a metadata search through the same api that began it.
struct MetadataSearch {
    const FreeImageApi* api;
    void operator()(FIMETADATA* search) const { api->FindCloseMetadata(search); }
};

}  // namespace

QByteArray pngKeyword(const QByteArray& key) {
    QByteArray keyword;
    for (const char c : key) {
        // The 79-byte cap counts kept bytes and single spaces; e.g. "  a\tb  " gives "a b":
        // leading spaces are dropped, the tab becomes one space and the trailing one is chopped.
        if (keyword.size() == kMaxKeyword)
            break;
        const bool space = !printableLatin1(uchar(c)) || c == ' ';
        if (!space)
            keyword += c;
        else if (!keyword.isEmpty() && !keyword.endsWith(' '))
            keyword += ' ';
    }
    return keyword.endsWith(' ') ? keyword.chopped(1) : keyword;
}

bool pngTakesProfile(const QByteArray& profile, bool colour) {
    // The length test comes first so headerFits and tagsFit read only within the profile, the tag
    // count included.
    return profile.size() >= kHeaderSize + 4 && headerFits(profile, colour) && tagsFit(profile);
}

std::optional<QList<PngText>> pngTextsOf(const FreeImageApi& api, FIBITMAP* image) {
    QList<PngText> texts;
    FITAG* tag = nullptr;
    std::unique_ptr<FIMETADATA, MetadataSearch> search(api.FindFirstMetadata(FIMD_COMMENTS, image, &tag),
                                                       MetadataSearch{&api});
    // A null search means no comments: the loop adds none and only the XMP packet may follow.
    for (bool more = search != nullptr; more; more = api.FindNextMetadata(search.get(), &tag)) {
        const QByteArray keyword = pngKeyword(api.GetTagKey(tag));
        // One empty keyword discards all texts, as the writer refuses the whole picture.
        if (keyword.isEmpty())
            return std::nullopt;
        texts.append({keyword, textOf(api, tag)});
    }
    if (api.GetMetadata(FIMD_XMP, image, "XMLPacket", &tag) && tag)
        texts.append({QByteArray("XML:com.adobe.xmp"), textOf(api, tag)});
    return texts;
}

std::optional<QByteArray> pngTimeOf(const FreeImageApi& api, FIBITMAP* image) {
    FITAG* tag = nullptr;
    // No DateTime tag gives an empty time, not nullopt: the chunk is left out but encoding goes
    // on.
    if (!api.GetMetadata(FIMD_EXIF_MAIN, image, "DateTime", &tag) || !tag)
        return QByteArray();
    const QByteArray text = textOf(api, tag);
    if (!inDateForm(text))
        return std::nullopt;
    const auto field = [&](qsizetype at, qsizetype length) { return text.mid(at, length).toInt(); };
    const int year = field(0, 4);
    const int month = field(5, 2);
    const int day = field(8, 2);
    const int hour = field(11, 2);
    const int minute = field(14, 2);
    const int second = field(17, 2);
    // A month of 13 or an hour of 24 gives an empty time; the year is not checked, and a second of
    // 60 is let through.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return QByteArray();
    QByteArray data;
    // The year goes as two big-endian bytes, e.g. 300 becomes 0x01 0x2C.
    data.append(char(year >> 8)).append(char(year & 0xFF));
    for (const int value : {month, day, hour, minute, second})
        data.append(char(value));
    return data;
}
