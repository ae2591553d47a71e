// The index is read with rapidjson's SAX reader: no document tree, one pass,
// and each handler keeps only the fields it asks for. A field it asks for
// with a value of another type fails the whole parse, since a number where
// a size belongs means the answer is not what the tool understands.

#include "JdkIndex.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstddef>

namespace {

// Deeper than any answer of the index; keeps hostile input from growing the stack.
constexpr size_t maximumDepth = 32;

// Container: the document's root, which must be an object or an array.
enum class Kind { Ignored, Container, Text, OptionalText, Number, NumberList };

// Tracks where in the document each SAX event happens, as a path of keys
// ("binary.package.size"; an array's items are "[]"), and hands the values
// to the derived handler's onText/onNumber with that path.
template <typename Handler>
class PathReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PathReader<Handler>> {
public:
    explicit PathReader(Handler& handler) : handler_(handler) {}

    bool StartObject() { return enter(true); }
    bool StartArray() { return enter(false); }
    bool EndObject(rapidjson::SizeType) { return leave(); }
    bool EndArray(rapidjson::SizeType) { return leave(); }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        frames_.back().key.assign(text, length);
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        const std::string path = currentPath();
        const Kind kind = handler_.kindAt(path);
        if (kind == Kind::Text || kind == Kind::OptionalText) return handler_.onText(path, std::string(text, length));
        return kind == Kind::Ignored;
    }
    bool Uint64(uint64_t value)
    {
        const std::string path = currentPath();
        const Kind kind = handler_.kindAt(path);
        if (kind == Kind::Number) return handler_.onNumber(path, value);
        return kind == Kind::Ignored;
    }
    bool Uint(unsigned value) { return Uint64(value); }
    bool Int(int value) { return value >= 0 ? Uint64(static_cast<uint64_t>(value)) : Default(); }
    bool Int64(int64_t value) { return value >= 0 ? Uint64(static_cast<uint64_t>(value)) : Default(); }
    bool Null()
    {
        const Kind kind = handler_.kindAt(currentPath());
        return kind == Kind::Ignored || kind == Kind::OptionalText;
    }
    // Booleans, fractions and negative numbers: fine where nobody looks.
    bool Default() { return handler_.kindAt(currentPath()) == Kind::Ignored; }

private:
    struct Frame {
        bool object;
        std::string key;
    };

    bool enter(bool object)
    {
        if (frames_.size() >= maximumDepth) return false;
        const std::string path = currentPath();
        const Kind kind = handler_.kindAt(path);
        const bool fits = kind == Kind::Ignored || kind == Kind::Container || (kind == Kind::NumberList && !object);
        if (!fits || !handler_.onEnter(frames_.size(), object)) return false;
        frames_.push_back(Frame{object, std::string()});
        return true;
    }

    bool leave()
    {
        frames_.pop_back();
        return handler_.onLeave(frames_.size());
    }

    // The path of the value the next event is about, from the handler's own root.
    std::string currentPath() const
    {
        std::string path;
        for (size_t index = handler_.rootDepth(); index < frames_.size(); ++index) {
            if (!path.empty()) path += '.';
            path += frames_[index].object ? frames_[index].key : std::string("[]");
        }
        return path;
    }

    Handler& handler_;
    std::vector<Frame> frames_;
};

template <typename Handler>
bool readJson(const std::string& json, Handler& handler)
{
    rapidjson::MemoryStream stream(json.data(), json.size());
    PathReader<Handler> reader(handler);
    rapidjson::Reader parser;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    return !parser.Parse<flags>(stream, reader).IsError();
}

class ReleasesHandler {
public:
    explicit ReleasesHandler(AvailableReleases& releases) : releases_(releases) {}

    size_t rootDepth() const { return 0; }
    Kind kindAt(const std::string& path) const
    {
        if (path.empty()) return Kind::Container;
        if (path == "available_lts_releases") return Kind::NumberList;
        if (path == "available_lts_releases.[]" || path == "most_recent_lts") return Kind::Number;
        return Kind::Ignored;
    }
    bool onEnter(size_t depth, bool object) { return depth > 0 || object; }
    bool onLeave(size_t) { return true; }
    bool onText(const std::string&, const std::string&) { return false; }
    bool onNumber(const std::string& path, uint64_t value)
    {
        if (value > 10000) return false;
        if (path == "most_recent_lts") {
            releases_.mostRecentLts = static_cast<int>(value);
            sawMostRecent_ = true;
        } else {
            releases_.ltsMajors.push_back(static_cast<int>(value));
        }
        return true;
    }
    bool complete() const { return sawMostRecent_ && !releases_.ltsMajors.empty(); }

private:
    AvailableReleases& releases_;
    bool sawMostRecent_ = false;
};

class AssetsHandler {
public:
    explicit AssetsHandler(std::vector<JdkPackage>& packages) : packages_(packages) {}

    // Paths start inside each item of the top-level array; the root and
    // the items themselves are at the empty path.
    size_t rootDepth() const { return 1; }
    Kind kindAt(const std::string& path) const
    {
        if (path.empty()) return Kind::Container;
        if (path == "binary.package.name" || path == "binary.package.link") return Kind::Text;
        if (path == "binary.package.size") return Kind::Number;
        if (path == "binary.package.checksum" || path == "version.openjdk_version" ||
            path == "binary.image_type" || path == "binary.architecture" || path == "release_name")
            return Kind::OptionalText;
        return Kind::Ignored;
    }
    bool onEnter(size_t depth, bool object)
    {
        if (depth == 0) return !object;
        if (depth == 1) {
            if (!object) return false;
            packages_.emplace_back();
            sawSize_ = false;
        }
        return true;
    }
    bool onLeave(size_t depth)
    {
        if (depth != 1) return true;
        const JdkPackage& item = packages_.back();
        return !item.name.empty() && !item.link.empty() && sawSize_;
    }
    bool onText(const std::string& path, std::string value)
    {
        if (!inItem()) return false;
        JdkPackage& item = packages_.back();
        if (path == "binary.package.name") item.name = std::move(value);
        else if (path == "binary.package.link") item.link = std::move(value);
        else if (path == "binary.package.checksum") item.checksum = std::move(value);
        else if (path == "version.openjdk_version") item.openjdkVersion = std::move(value);
        else if (path == "binary.image_type") item.imageType = std::move(value);
        else if (path == "release_name") item.releaseName = std::move(value);
        else item.architecture = std::move(value);
        return true;
    }
    bool onNumber(const std::string&, uint64_t value)
    {
        if (!inItem()) return false;
        packages_.back().size = value;
        sawSize_ = true;
        return true;
    }
    bool complete() const { return true; }

private:
    bool inItem() const { return !packages_.empty(); }

    std::vector<JdkPackage>& packages_;
    bool sawSize_ = false;
};

}  // namespace

bool parseAvailableReleases(const std::string& json, AvailableReleases& releases)
{
    releases = AvailableReleases();
    ReleasesHandler handler(releases);
    return readJson(json, handler) && handler.complete();
}

bool parseAssets(const std::string& json, std::vector<JdkPackage>& packages)
{
    packages.clear();
    AssetsHandler handler(packages);
    return readJson(json, handler);
}
