#pragma once
// Fetching over HTTP(S) with WinHTTP, which is loaded at run time from
// System32 (it is not a known DLL). Proxy as the user's browser has it,
// certificate checks as Windows makes them (never turned off), and every URL
// (each redirect's too) checked by isAllowedUrl before a connection is made.
// WinHTTP runs asynchronously, so that the caller's thread can give up on a
// silent server at once when asked to cancel: a synchronous read would only
// return at the stall time (Wine does not end it when its handle is closed).

#include "ProgressObserver.h"

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <string>

// Why a source was dropped for the next one.
enum class DropReason {
    None,
    RefusedUrl,  // not https, nor http to this machine's loopback; nothing was sent
    NetworkFailure,  // no connection, a broken one, or a body cut off
    HttpStatus,  // an answer other than 200 (or 206 to a resumption)
    Stalled,  // nothing arrived for the stall time
    Cancelled,
    LocalFile,  // the .part file could not be written or read back (a full disk, no access)
    EmptyBody,
    HtmlPage,
    SizeMismatch,
    ChecksumMismatch,
};

struct TransferOutcome {
    HRESULT result = S_OK;
    DropReason reason = DropReason::None;
    DWORD httpStatus = 0;  // of the last answer, 0 when none came
    uint64_t resumedFrom = 0;  // bytes of an earlier run kept (the server answered 206)
    uint64_t received = 0;  // bytes that came in this run
    bool succeeded() const { return reason == DropReason::None; }
};

class BodySink;

inline constexpr DWORD defaultStallMilliseconds = 20000;

class HttpClient {
public:
    // stallMilliseconds: how long a source may deliver nothing before it is dropped.
    explicit HttpClient(DWORD stallMilliseconds = defaultStallMilliseconds);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // A small answer (the index's) into memory; at most `limit` bytes.
    TransferOutcome fetchText(const std::wstring& url, std::string& body, size_t limit = 4 * 1024 * 1024);

    // Into `partPath`. A part already there is resumed with a Range request
    // when the server answers 206 and started over when it answers 200; one
    // of exactly `expectedSize` bytes is taken as complete without asking.
    TransferOutcome download(const std::wstring& url, const std::wstring& partPath, uint64_t expectedSize,
                             ProgressObserver& observer);

private:
    struct Response;

    struct Functions {
        decltype(&WinHttpOpen) open;
        decltype(&WinHttpConnect) connect;
        decltype(&WinHttpOpenRequest) openRequest;
        decltype(&WinHttpSetOption) setOption;
        decltype(&WinHttpSetTimeouts) setTimeouts;
        decltype(&WinHttpAddRequestHeaders) addHeaders;
        decltype(&WinHttpSendRequest) send;
        decltype(&WinHttpReceiveResponse) receive;
        decltype(&WinHttpQueryHeaders) queryHeaders;
        decltype(&WinHttpReadData) read;
        decltype(&WinHttpCloseHandle) close;
        decltype(&WinHttpGetIEProxyConfigForCurrentUser) ieProxy;
        decltype(&WinHttpSetStatusCallback) setCallback;
    };

    bool loadFunctions();
    HRESULT openSession();
    TransferOutcome openResponse(const std::wstring& url, uint64_t rangeStart, Response& response,
                                 const ProgressObserver& observer);
    TransferOutcome sendOne(const std::wstring& url, uint64_t rangeStart, Response& response,
                            const ProgressObserver& observer);
    TransferOutcome await(Response& response, const ProgressObserver& observer, ULONGLONG quietSince) const;
    int64_t declaredLength(Response& response) const;
    TransferOutcome readBody(Response& response, BodySink& sink, uint64_t alreadyDone, uint64_t total,
                             ProgressObserver& observer);

    Functions functions_{};
    DWORD stallMilliseconds_;
    HINTERNET session_ = nullptr;
    HRESULT openResult_ = S_OK;
};
