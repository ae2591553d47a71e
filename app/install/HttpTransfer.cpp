/*
 * Fetches over WinHTTP in asynchronous mode, while the caller's thread waits in short slices so
 * that it can stop on a cancel or a silent server. HttpClient resolves WinHTTP's functions and
 * opens one session. Each fetch then goes through openResponse, which follows redirects one hop at
 * a time via sendOne, and then through readBody, which reads chunk by chunk into a BodySink. Every
 * request gets a heap Completions object as its context: onCompletion records each completion
 * there and sets its event, await waits on that event, and the object is freed when the request
 * handle closes. fetchText collects a small answer in memory, and download writes a .part file
 * that it resumes when the server confirms the offset.
 */
#include "HttpTransfer.h"

#include "DownloadSources.h"
#include "NumberText.h"
#include "SystemLibraries.h"
#include "Unique.h"

#include <vector>

namespace {

constexpr wchar_t userAgent[] = L"zovrel-javaenv";
// Ten redirects allow up to eleven requests before openResponse gives up.
constexpr int maximumRedirects = 10;
// The size of every read request and of the buffer it lands in.
constexpr DWORD readChunk = 64 * 1024;
constexpr ULONGLONG progressInterval = 250;
constexpr DWORD cancelPollMilliseconds = 100;

HRESULT lastError()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

TransferOutcome dropped(DropReason reason, HRESULT result, DWORD httpStatus = 0)
{
    TransferOutcome outcome;
    outcome.reason = reason;
    outcome.result = result;
    outcome.httpStatus = httpStatus;
    return outcome;
}

// quietSince: when the call began waiting for the server (0: not a wait).
// Wine reports a receive timeout as a broken connection, so a wait that
// failed after (about) the stall time counts as a stall whatever the code.
TransferOutcome failedCall(ULONGLONG quietSince = 0, DWORD stallMilliseconds = 0)
{
    // The error is read first, before anything can change it, so this must be called right after
    // the failing call.
    const DWORD error = GetLastError();
    // Example: with a stall time of 20000 ms, a wait that failed 18000 ms or more after it began
    // counts as Stalled; the 64-bit multiply keeps large stall times from overflowing.
    const bool quietTooLong = quietSince != 0 && GetTickCount64() - quietSince >= stallMilliseconds * 9ull / 10;
    return dropped(error == ERROR_WINHTTP_TIMEOUT || quietTooLong ? DropReason::Stalled : DropReason::NetworkFailure,
                   HRESULT_FROM_WIN32(error));
}

bool isRedirect(DWORD status)
{
    // Only these codes are followed by openResponse; any other status goes back to the caller as
    // it is.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

uint64_t digitsValue(const std::wstring& text, bool& valid)
{
    uint64_t value = 0;
    // Nineteen digits always fit in 64 bits; the returned value means something only when valid
    // comes back true.
    valid = !text.empty() && text.size() <= 19;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') valid = false;
        value = value * 10 + static_cast<uint64_t>(c - L'0');
    }
    return value;
}

// The first number of "bytes N-M/T", or -1 when the header says something else.
int64_t contentRangeStart(const std::wstring& header)
{
    const std::wstring unit = L"bytes ";
    const size_t dash = header.find(L'-');
    // Example: "bytes 1048576-2097151/2097152" yields 1048576; a header without the "bytes " unit
    // or without a dash yields -1.
    if (header.compare(0, unit.size(), unit) != 0 || dash == std::wstring::npos) return -1;
    bool valid = false;
    const uint64_t start = digitsValue(header.substr(unit.size(), dash - unit.size()), valid);
    return valid ? static_cast<int64_t>(start) : -1;
}

HRESULT partSize(const std::wstring& path, uint64_t& size)
{
    size = 0;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // A missing part file is not an error: it reads as size 0, so the download starts from the
        // beginning.
        return error == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(error);
    }
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return S_OK;
}

}  // namespace

// Where the body's bytes go: a file or a string.
class BodySink {
public:
    virtual HRESULT write(const char* bytes, DWORD count) = 0;

protected:
    // Sinks are only used through references, so a protected non-virtual destructor keeps them
    // from being deleted through a BodySink pointer.
    ~BodySink() = default;
};

namespace {

class FileSink final : public BodySink {
public:
    explicit FileSink(HANDLE file) : file_(file) {}
    HRESULT write(const char* bytes, DWORD count) override
    {
        DWORD written = 0;
        if (!WriteFile(file_, bytes, count, &written, nullptr)) return lastError();
        // A write that reports success but stores fewer bytes still counts as a failure.
        return written == count ? S_OK : HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    }

private:
    HANDLE file_;
};

class TextSink final : public BodySink {
public:
    TextSink(std::string& text, size_t limit) : text_(text), limit_(limit) {}
    HRESULT write(const char* bytes, DWORD count) override
    {
        // The limit is checked before appending, so a chunk that would cross it is refused whole
        // and the text never exceeds the limit.
        if (text_.size() + count > limit_) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
        text_.append(bytes, count);
        return S_OK;
    }

private:
    std::string& text_;
    size_t limit_;
};

// fetchText uses this, so its progress is discarded and only a stall or an error ends its waits.
class NoObserver final : public ProgressObserver {
public:
    void onProgress(uint64_t, uint64_t, uint64_t) override {}
    bool cancelRequested() const override { return false; }
};

}  // namespace

namespace {

// What WinHTTP reports about one request, from its own threads. WinHTTP
// owns it once it is the request's context, and it is freed when WinHTTP
// says the handle is closing: that may come after the caller has given up
// waiting (a cancel, a stall) and closed the handle. The read buffer lives
// here for the same reason.
struct Completions {
    // Auto-reset, so each wait consumes exactly one completion.
    UniqueHandleKernel signal{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    DWORD status = 0;
    DWORD bytes = 0;
    DWORD error = 0;
    std::vector<char> buffer = std::vector<char>(readChunk);
};

void CALLBACK onCompletion(HINTERNET, DWORD_PTR context, DWORD status, void* information, DWORD length)
{
    auto* completions = reinterpret_cast<Completions*>(context);
    // A request closed before its context was set reports here with a null context, which is
    // ignored; sendOne frees that Completions itself.
    if (!completions) return;
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        delete completions;
        return;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        completions->bytes = length;
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        // The failing call's error code is kept so that await can hand it to failedCall.
        completions->error = static_cast<const WINHTTP_ASYNC_RESULT*>(information)->dwError;
        break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        break;
    default:
        // Other notifications, such as handle creation, do not wake the waiting thread.
        return;
    }
    // status is written after the data fields and before the event is set, so the waiter reads the
    // data of the completion that woke it.
    completions->status = status;
    SetEvent(completions->signal.get());
}

// WinHTTP stays loaded for the process's lifetime: a request the caller has
// given up on may still be finishing on one of its threads.
const SystemLibrary& winhttpLibrary()
{
    static const SystemLibrary library(L"winhttp.dll");
    return library;
}

}  // namespace

// One answer: its connection and request handles, closed together.
struct HttpClient::Response {
    explicit Response(decltype(&WinHttpCloseHandle) closeFunction) : close(closeFunction) {}
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;
    ~Response() { reset(); }

    void reset()
    {
        // The request is closed before its connection. Closing it leads WinHTTP to free the
        // Completions, so the pointer is only cleared here.
        if (request) close(request);
        if (connection) close(connection);
        request = connection = nullptr;
        completions = nullptr;
    }

    decltype(&WinHttpCloseHandle) close;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    Completions* completions = nullptr;  // WinHTTP's, freed when the request closes
    DWORD status = 0;
};

HttpClient::HttpClient(DWORD stallMilliseconds) : stallMilliseconds_(stallMilliseconds)
{
    // A failed load or open is kept in openResult_, and every later request reports it, since
    // session_ stays null.
    openResult_ = loadFunctions() ? openSession() : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
}

HttpClient::~HttpClient()
{
    if (session_) functions_.close(session_);
}

bool HttpClient::loadFunctions()
{
    const SystemLibrary& winhttp = winhttpLibrary();
    Functions& f = functions_;
    f.open = winhttp.function<decltype(WinHttpOpen)>("WinHttpOpen");
    f.connect = winhttp.function<decltype(WinHttpConnect)>("WinHttpConnect");
    f.openRequest = winhttp.function<decltype(WinHttpOpenRequest)>("WinHttpOpenRequest");
    f.setOption = winhttp.function<decltype(WinHttpSetOption)>("WinHttpSetOption");
    f.setTimeouts = winhttp.function<decltype(WinHttpSetTimeouts)>("WinHttpSetTimeouts");
    f.addHeaders = winhttp.function<decltype(WinHttpAddRequestHeaders)>("WinHttpAddRequestHeaders");
    f.send = winhttp.function<decltype(WinHttpSendRequest)>("WinHttpSendRequest");
    f.receive = winhttp.function<decltype(WinHttpReceiveResponse)>("WinHttpReceiveResponse");
    f.queryHeaders = winhttp.function<decltype(WinHttpQueryHeaders)>("WinHttpQueryHeaders");
    f.read = winhttp.function<decltype(WinHttpReadData)>("WinHttpReadData");
    f.close = winhttp.function<decltype(WinHttpCloseHandle)>("WinHttpCloseHandle");
    f.ieProxy = winhttp.function<decltype(WinHttpGetIEProxyConfigForCurrentUser)>(
        "WinHttpGetIEProxyConfigForCurrentUser");
    f.setCallback = winhttp.function<decltype(WinHttpSetStatusCallback)>("WinHttpSetStatusCallback");
    // All thirteen functions must resolve, or no session is opened.
    return f.open && f.connect && f.openRequest && f.setOption && f.setTimeouts && f.addHeaders && f.send &&
           f.receive && f.queryHeaders && f.read && f.close && f.ieProxy && f.setCallback;
}

// The proxy the user's browser uses: Windows 8.1 and later resolve it per
// request (automatic detection, script, per-user settings); older systems
// refuse that access type, and get the per-user proxy server itself.
HRESULT HttpClient::openSession()
{
    session_ = functions_.open(userAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (!session_) {
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings{};
        const bool named = functions_.ieProxy(&settings) && settings.lpszProxy;
        session_ = functions_.open(userAgent, named ? WINHTTP_ACCESS_TYPE_NAMED_PROXY : WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                   named ? settings.lpszProxy : WINHTTP_NO_PROXY_NAME,
                                   named && settings.lpszProxyBypass ? settings.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS,
                                   WINHTTP_FLAG_ASYNC);
        // These strings belong to the caller of WinHttpGetIEProxyConfigForCurrentUser, who frees
        // them with GlobalFree.
        GlobalFree(settings.lpszAutoConfigUrl);
        GlobalFree(settings.lpszProxy);
        GlobalFree(settings.lpszProxyBypass);
    }
    if (!session_) return lastError();
    const int stall = static_cast<int>(stallMilliseconds_);
    // The resolve, connect, send and receive timeouts all equal the stall time.
    if (!functions_.setTimeouts(session_, stall, stall, stall, stall)) return lastError();
    return S_OK;
}

// Waits for the request's next completion; gives up at once (within 100 ms)
// on a cancel, and when nothing came since `quietSince` for the stall time.
TransferOutcome HttpClient::await(Response& response, const ProgressObserver& observer, ULONGLONG quietSince) const
{
    for (;;) {
        if (WaitForSingleObject(response.completions->signal.get(), cancelPollMilliseconds) == WAIT_OBJECT_0) break;
        if (observer.cancelRequested()) return dropped(DropReason::Cancelled, E_ABORT, response.status);
        // Silence is counted from quietSince rather than from this call, so the two waits in
        // sendOne share one stall budget that starts at the send.
        if (GetTickCount64() - quietSince >= stallMilliseconds_)
            return dropped(DropReason::Stalled, HRESULT_FROM_WIN32(ERROR_WINHTTP_TIMEOUT), response.status);
    }
    // Any completion other than an error counts as success; the caller reads its data from the
    // Completions.
    if (response.completions->status != WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) return TransferOutcome();
    // The callback's error is restored as the last error, so that failedCall classifies it like a
    // synchronous failure.
    SetLastError(response.completions->error);
    TransferOutcome failed = failedCall(quietSince, stallMilliseconds_);
    failed.httpStatus = response.status;
    return failed;
}

TransferOutcome HttpClient::sendOne(const std::wstring& url, uint64_t rangeStart, Response& response,
                                    const ProgressObserver& observer)
{
    UrlParts parts;
    // Every hop, including each redirect target, is checked here before any connection is opened.
    if (!parseUrl(url, parts) || !isAllowedUrl(url)) return dropped(DropReason::RefusedUrl, E_ACCESSDENIED);
    // Closes the previous hop's handles before new ones are opened.
    response.reset();
    response.connection = functions_.connect(session_, parts.host.c_str(), static_cast<INTERNET_PORT>(parts.port), 0);
    if (!response.connection) return failedCall();
    response.request = functions_.openRequest(response.connection, L"GET", parts.pathAndQuery.c_str(), nullptr,
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              parts.secure ? WINHTTP_FLAG_SECURE : 0);
    if (!response.request) return failedCall();
    auto* completions = new Completions();
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(completions);
    const DWORD notifications = WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES;
    // Until the context option succeeds, WinHTTP holds no pointer to the Completions, so it is
    // freed here directly.
    if (!completions->signal ||
        functions_.setCallback(response.request, onCompletion, notifications, 0) == WINHTTP_INVALID_STATUS_CALLBACK ||
        !functions_.setOption(response.request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context))) {
        delete completions;
        return failedCall();
    }
    // From here on WinHTTP frees the Completions, and Response only borrows the pointer.
    response.completions = completions;
    // Redirects are followed here, one hop at a time, so that each target
    // passes the same URL check before anything is sent to it.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!functions_.setOption(response.request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never)))
        return failedCall();
    if (rangeStart > 0) {
        // Example: 1048576 bytes already on disk send "Range: bytes=1048576-", which asks for the
        // rest of the file.
        const std::wstring range = L"Range: bytes=" + decimalText(rangeStart) + L"-";
        if (!functions_.addHeaders(response.request, range.c_str(), static_cast<DWORD>(range.size()),
                                   WINHTTP_ADDREQ_FLAG_ADD))
            return failedCall();
    }
    const ULONGLONG sent = GetTickCount64();
    if (!functions_.send(response.request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, context))
        return failedCall();
    // The first wait is for the send to complete, the second one for the response headers.
    TransferOutcome waited = await(response, observer, sent);
    if (!waited.succeeded()) return waited;
    if (!functions_.receive(response.request, nullptr)) return failedCall();
    waited = await(response, observer, sent);
    if (!waited.succeeded()) return waited;
    DWORD size = sizeof(response.status);
    if (!functions_.queryHeaders(response.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &response.status, &size, WINHTTP_NO_HEADER_INDEX))
        return failedCall();
    // Any status, including redirects and errors, counts as success here; the callers decide what
    // it means.
    TransferOutcome outcome;
    outcome.httpStatus = response.status;
    return outcome;
}

TransferOutcome HttpClient::openResponse(const std::wstring& url, uint64_t rangeStart, Response& response,
                                         const ProgressObserver& observer)
{
    if (!session_) return dropped(DropReason::NetworkFailure, openResult_);
    std::wstring current = url;
    // The range start is sent again on every hop, so a redirected resumption still asks only for
    // the remaining bytes.
    for (int hop = 0; hop <= maximumRedirects; ++hop) {
        const TransferOutcome sent = sendOne(current, rangeStart, response, observer);
        if (!sent.succeeded() || !isRedirect(response.status)) return sent;
        wchar_t location[2048];
        DWORD size = sizeof(location);
        // Location is read into 2048 characters; when the header is longer or missing, the query
        // fails and the source is dropped.
        if (!functions_.queryHeaders(response.request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX, location,
                                     &size, WINHTTP_NO_HEADER_INDEX))
            return dropped(DropReason::HttpStatus, HRESULT_FROM_WIN32(ERROR_WINHTTP_INVALID_URL), response.status);
        // size comes back in bytes and is turned into characters; each target is resolved against
        // the hop that returned it.
        current = redirectTarget(current, std::wstring(location, size / sizeof(wchar_t)));
        if (current.empty()) return dropped(DropReason::RefusedUrl, E_ACCESSDENIED, response.status);
    }
    // Reached when the eleventh answer is still a redirect.
    return dropped(DropReason::HttpStatus, HRESULT_FROM_WIN32(ERROR_WINHTTP_REDIRECT_FAILED), response.status);
}

// The body's length as the server declared it, or -1 when it did not.
int64_t HttpClient::declaredLength(Response& response) const
{
    wchar_t length[32];
    DWORD size = sizeof(length);
    if (!functions_.queryHeaders(response.request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, length,
                                 &size, WINHTTP_NO_HEADER_INDEX))
        return -1;
    bool valid = false;
    // size is in bytes. A value with anything but digits, or with more than 19 of them, counts as
    // undeclared.
    const uint64_t value = digitsValue(std::wstring(length, size / sizeof(wchar_t)), valid);
    return valid ? static_cast<int64_t>(value) : -1;
}

TransferOutcome HttpClient::readBody(Response& response, BodySink& sink, uint64_t alreadyDone, uint64_t total,
                                     ProgressObserver& observer)
{
    TransferOutcome outcome;
    outcome.httpStatus = response.status;
    const ULONGLONG started = GetTickCount64();
    // lastReport starts at 0, so the first chunk is reported at once.
    ULONGLONG lastReport = 0;
    // Silence is measured from the last byte that came, so a slow but steady body never counts as
    // stalled.
    ULONGLONG lastByte = started;
    std::vector<char>& buffer = response.completions->buffer;
    for (;;) {
        if (observer.cancelRequested()) return dropped(DropReason::Cancelled, E_ABORT, response.status);
        if (!functions_.read(response.request, buffer.data(), readChunk, nullptr)) {
            TransferOutcome failed = failedCall();
            // The bytes that were already written go into the failed outcome, so the caller knows
            // how far the body got.
            failed.received = outcome.received;
            return failed;
        }
        TransferOutcome waited = await(response, observer, lastByte);
        if (!waited.succeeded()) {
            waited.received = outcome.received;
            return waited;
        }
        const DWORD read = response.completions->bytes;
        // A completed read of zero bytes marks the end of the body.
        if (read == 0) break;
        const HRESULT written = sink.write(buffer.data(), read);
        if (FAILED(written)) return dropped(DropReason::LocalFile, written, response.status);
        outcome.received += read;
        const ULONGLONG now = GetTickCount64();
        lastByte = now;
        if (now - lastReport >= progressInterval) {
            lastReport = now;
            // Speed is in bytes per second: 524288 bytes after 2000 ms give 262144. An elapsed
            // time of zero is taken as 1 ms, which avoids a division by zero.
            const ULONGLONG elapsed = now > started ? now - started : 1;
            observer.onProgress(alreadyDone + outcome.received, total, outcome.received * 1000 / elapsed);
        }
    }
    // One last report with speed 0 always follows the final chunk, whatever the interval.
    observer.onProgress(alreadyDone + outcome.received, total, 0);
    return outcome;
}

TransferOutcome HttpClient::fetchText(const std::wstring& url, std::string& body, size_t limit)
{
    body.clear();
    Response response(functions_.close);
    NoObserver observer;
    TransferOutcome opened = openResponse(url, 0, response, observer);
    if (!opened.succeeded()) return opened;
    // Only 200 is accepted, since fetchText never asks for a range.
    if (response.status != HTTP_STATUS_OK)
        return dropped(DropReason::HttpStatus, HRESULT_FROM_WIN32(ERROR_WINHTTP_INVALID_SERVER_RESPONSE), response.status);
    TextSink sink(body, limit);
    // The total is 0 because a text answer has no expected size.
    TransferOutcome read = readBody(response, sink, 0, 0, observer);
    // The only write a text can fail: an answer longer than any index's.
    if (read.reason == DropReason::LocalFile) read.reason = DropReason::HttpStatus;
    return read;
}

TransferOutcome HttpClient::download(const std::wstring& url, const std::wstring& partPath, uint64_t expectedSize,
                                     ProgressObserver& observer)
{
    // The URL is checked before the part file is touched, so a refused URL leaves the file as it
    // was.
    if (!isAllowedUrl(url)) return dropped(DropReason::RefusedUrl, E_ACCESSDENIED);
    uint64_t existing = 0;
    const HRESULT sized = partSize(partPath, existing);
    if (FAILED(sized)) return dropped(DropReason::LocalFile, sized);
    // A part larger than the package cannot be its start, so the download begins again from 0.
    if (existing > expectedSize) existing = 0;
    // Example: an expectedSize of 1000 and a 1000-byte part return at once, with resumedFrom 1000
    // and nothing received.
    if (existing > 0 && existing == expectedSize) {
        TransferOutcome complete;
        complete.resumedFrom = existing;
        return complete;
    }

    Response response(functions_.close);
    TransferOutcome opened = openResponse(url, existing, response, observer);
    if (!opened.succeeded()) return opened;
    bool resumes = false;
    // A 206 is trusted only when the part is non-empty and Content-Range starts exactly at its
    // size. A 206 to a request without a range falls to the next branch and is refused.
    if (response.status == HTTP_STATUS_PARTIAL_CONTENT && existing > 0) {
        wchar_t range[128];
        DWORD size = sizeof(range);
        resumes = functions_.queryHeaders(response.request, WINHTTP_QUERY_CONTENT_RANGE, WINHTTP_HEADER_NAME_BY_INDEX,
                                          range, &size, WINHTTP_NO_HEADER_INDEX) &&
                  contentRangeStart(std::wstring(range, size / sizeof(wchar_t))) == static_cast<int64_t>(existing);
        if (!resumes)
            return dropped(DropReason::HttpStatus, HRESULT_FROM_WIN32(ERROR_WINHTTP_INVALID_SERVER_RESPONSE),
                           response.status);
    } else if (response.status != HTTP_STATUS_OK) {
        return dropped(DropReason::HttpStatus, HRESULT_FROM_WIN32(ERROR_WINHTTP_INVALID_SERVER_RESPONSE),
                       response.status);
    }

    // OPEN_ALWAYS opens an existing part or creates a new one; other readers may open the file
    // meanwhile.
    const UniqueFile file(CreateFileW(partPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return dropped(DropReason::LocalFile, lastError(), response.status);
    // kept is 0 when the server answered 200, even to a Range request, because that body starts at
    // the file's first byte.
    const uint64_t kept = resumes ? existing : 0;
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(kept);
    // Truncating to kept discards everything past the offset and leaves the file pointer there, so
    // the sink's writes append.
    if (!SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
        return dropped(DropReason::LocalFile, lastError(), response.status);

    const int64_t declared = declaredLength(response);
    FileSink sink(file.get());
    TransferOutcome outcome =
        readBody(response, sink, kept, declared >= 0 ? kept + static_cast<uint64_t>(declared) : expectedSize, observer);
    outcome.resumedFrom = kept;
    // A connection that ends early without an error still leaves the body short.
    if (outcome.succeeded() && declared >= 0 && outcome.received < static_cast<uint64_t>(declared)) {
        outcome.reason = DropReason::NetworkFailure;
        outcome.result = HRESULT_FROM_WIN32(ERROR_WINHTTP_CONNECTION_ERROR);
    }
    return outcome;
}
