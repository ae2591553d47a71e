/*
 * Calls members of an automation object by name through IDispatch, with text arguments. Each
 * public call widens its texts. invoke() then resolves the member's DISPID, builds the argument
 * array and tries the dispatch kinds of a list in order until one is answered with something other
 * than DISP_E_MEMBERNOTFOUND. The VARIANT answer is converted to the object, number or string the
 * caller asked for. Owners release each BSTR and VARIANT on every way out.
 */
#include "Automation.h"

#include "TextConversion.h"

#include <oleauto.h>

#include <vector>

namespace {


// The dispatch kinds of each call kind, in the order they are tried.
const std::vector<WORD> methodFirst{DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF};
// Reads try a property get first and fall back on a method call, for objects that expose a value
// only as a method.
const std::vector<WORD> propertyReadFirst{DISPATCH_PROPERTYGET, DISPATCH_METHOD};
// Writes try put, then putref, and last a plain method call that takes the value as an ordinary
// argument.
const std::vector<WORD> propertyWriteFirst{DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF, DISPATCH_METHOD};

bool isPropertyWrite(WORD kind)
{
    return kind == DISPATCH_PROPERTYPUT || kind == DISPATCH_PROPERTYPUTREF;
}

// The arguments of one Invoke, last first as DISPPARAMS wants them. The
// VARIANTs only borrow the strings, which the owners below release.
class InvokeArguments {
public:
    // The texts are walked backwards, so for ("a", "b") rgvarg holds "b" then "a".
    // SysAllocStringLen takes the length, so any NULs inside a text are kept.
    explicit InvokeArguments(const WideList& texts)
    {
        for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
            strings_.push_back(UniqueBstr(SysAllocStringLen(text->data(), static_cast<UINT>(text->size()))));
            // A failed allocation still adds a VT_BSTR entry with a null string, but it marks the
            // list incomplete, so invoke() refuses to call.
            if (!strings_.back()) complete_ = false;
            VARIANT borrowed;
            VariantInit(&borrowed);
            borrowed.vt = VT_BSTR;
            borrowed.bstrVal = strings_.back().get();
            variants_.push_back(borrowed);
        }
    }

    bool complete() const { return complete_; }

    // namedPut must outlive the Invoke, since rgdispidNamedArgs points at it.
    DISPPARAMS parametersFor(WORD kind, DISPID* namedPut)
    {
        DISPPARAMS parameters{};
        parameters.rgvarg = variants_.empty() ? nullptr : variants_.data();
        parameters.cArgs = static_cast<UINT>(variants_.size());
        // A property write passes its value (the last argument, first in
        // rgvarg) as the named argument DISPID_PROPERTYPUT.
        if (isPropertyWrite(kind) && !variants_.empty()) {
            *namedPut = DISPID_PROPERTYPUT;
            parameters.rgdispidNamedArgs = namedPut;
            parameters.cNamedArgs = 1;
        }
        return parameters;
    }

private:
    std::vector<UniqueBstr> strings_;
    std::vector<VARIANT> variants_;
    bool complete_ = true;
};

HRESULT changeType(const VARIANT& source, VARTYPE type, UniqueVariant& converted)
{
    // MinGW declares the source without const; it is only read.
    return VariantChangeType(converted.put(), const_cast<VARIANT*>(&source), 0, type);
}

// Texts are read in the active ANSI code page, toWide's default.
WideList widened(const TextList& texts)
{
    WideList wide;
    for (const Text& text : texts) wide.push_back(toWide(text));
    return wide;
}

// A string ends at its first NUL, wherever the BSTR had one: a text cannot hold one.
std::wstring bstrToWide(BSTR string)
{
    // SysStringLen gives 0 for a null BSTR, and the empty literal stands in for it.
    std::wstring wide(string ? string : L"", SysStringLen(string));
    wide.resize(wide.find(L'\0') == std::wstring::npos ? wide.size() : wide.find(L'\0'));
    return wide;
}

}  // namespace

Text bstrToText(BSTR string)
{
    // Uses toText's defaults: the active ANSI code page and no flags. A null BSTR has length 0 and
    // gives the empty text.
    Text text = toText(string, SysStringLen(string));
    // A text ends at its first NUL, wherever the string had one.
    text.resize(text.find('\0') == Text::npos ? text.size() : text.find('\0'));
    return text;
}

HRESULT AutomationObject::create(const wchar_t* progId, AutomationObject& created)
{
    // Emptied first, so every failure leaves created without an object.
    created.release();
    CLSID classId;
    HRESULT result = CLSIDFromProgID(progId, &classId);
    if (FAILED(result)) return result;
    ComPtr<IUnknown> object;
    result = CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid());
    if (result == E_INVALIDARG) {
        // Some systems refuse the remote-server bit of CLSCTX_ALL.
        constexpr DWORD localContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
        result = CoCreateInstance(classId, nullptr, localContexts, IID_IUnknown, object.putVoid());
    }
    if (FAILED(result)) return result;
    // Puts a local server's object into its running state; in-process
    // objects without IRunnableObject simply count as running.
    OleRun(object.get());
    created = AutomationObject(std::move(object));
    return S_OK;
}

HRESULT AutomationObject::invoke(const wchar_t* member, const std::vector<WORD>& kinds,
                                 const WideList& arguments, VARIANT* result) const
{
    if (!object_) return E_POINTER;
    ComPtr<IDispatch> dispatch = object_.as<IDispatch>();
    if (!dispatch) return E_NOINTERFACE;

    const LCID locale = GetUserDefaultLCID();
    LPOLESTR name = const_cast<LPOLESTR>(member);
    DISPID memberId = DISPID_UNKNOWN;
    HRESULT status = dispatch->GetIDsOfNames(IID_NULL, &name, 1, locale, &memberId);
    if (FAILED(status)) return status;

    InvokeArguments invokeArguments(arguments);
    if (!invokeArguments.complete()) return E_OUTOFMEMORY;
    // With an empty list of kinds no call is made, and the answer is DISP_E_MEMBERNOTFOUND.
    status = DISP_E_MEMBERNOTFOUND;
    for (WORD kind : kinds) {
        DISPID namedPut = DISPID_UNKNOWN;
        DISPPARAMS parameters = invokeArguments.parametersFor(kind, &namedPut);
        VARIANT* kindResult = isPropertyWrite(kind) ? nullptr : result;
        status = dispatch->Invoke(memberId, IID_NULL, locale, kind, &parameters, kindResult, nullptr, nullptr);
        // Any other status ends the search, whether a success or a real failure such as a bad
        // argument. A later kind is tried only when the object did not recognize this one.
        if (status != DISP_E_MEMBERNOTFOUND) break;
    }
    return status;
}

HRESULT AutomationObject::callMethodForObject(const wchar_t* member, const TextList& arguments,
                                              AutomationObject& result) const
{
    result.release();
    UniqueVariant answer;
    HRESULT status = invoke(member, methodFirst, widened(arguments), answer.get());
    if (FAILED(status)) return status;
    UniqueVariant converted;
    // Converting to VT_UNKNOWN turns a returned interface pointer into its IUnknown; an answer
    // that cannot convert fails with VariantChangeType's error.
    status = changeType(*answer.get(), VT_UNKNOWN, converted);
    if (FAILED(status)) return status;
    // A null object, such as an empty reference, gives E_POINTER rather than an empty result.
    if (!converted.get()->punkVal) return E_POINTER;
    IUnknown* object = converted.get()->punkVal;
    // converted releases its own reference when it goes out of scope, so the result needs one more
    // before attach takes it over.
    object->AddRef();
    result = AutomationObject(ComPtr<IUnknown>::attach(object));
    return S_OK;
}

HRESULT AutomationObject::readPropertyText(const wchar_t* member, const TextList& arguments, Text& result) const
{
    std::wstring wide;
    // On failure wide stays empty, so result becomes the empty text and the failing status is
    // returned.
    const HRESULT status = readPropertyString(member, widened(arguments), wide);
    result = toText(wide);
    return status;
}

namespace {

HRESULT numberOf(const VARIANT& answer, double& result)
{
    UniqueVariant converted;
    // Strings, booleans and other numeric VARIANTs are converted; VARIANT_TRUE, for instance,
    // becomes -1.
    HRESULT status = changeType(answer, VT_R8, converted);
    if (FAILED(status)) return status;
    result = converted.get()->dblVal;
    return S_OK;
}

}  // namespace

HRESULT AutomationObject::readPropertyNumber(const wchar_t* member, const TextList& arguments, double& result) const
{
    result = 0;
    UniqueVariant answer;
    HRESULT status = invoke(member, propertyReadFirst, widened(arguments), answer.get());
    if (FAILED(status)) return status;
    return numberOf(*answer.get(), result);
}

HRESULT AutomationObject::callMethodForNumber(const wchar_t* member, const TextList& arguments, double& result) const
{
    result = 0;
    UniqueVariant answer;
    HRESULT status = invoke(member, methodFirst, widened(arguments), answer.get());
    if (FAILED(status)) return status;
    // A method that returns nothing succeeds with 0 instead of failing the conversion.
    if (answer.get()->vt == VT_EMPTY) return S_OK;
    return numberOf(*answer.get(), result);
}

HRESULT AutomationObject::writeProperty(const wchar_t* member, const TextList& arguments) const
{
    return invoke(member, propertyWriteFirst, widened(arguments), nullptr);
}

HRESULT AutomationObject::readPropertyString(const wchar_t* member, const WideList& arguments,
                                             std::wstring& result) const
{
    result.clear();
    UniqueVariant answer;
    HRESULT status = invoke(member, propertyReadFirst, arguments, answer.get());
    if (FAILED(status)) return status;
    // A BSTR answer is read directly; any other type is first converted to one.
    if (answer.get()->vt == VT_BSTR) {
        result = bstrToWide(answer.get()->bstrVal);
        return S_OK;
    }
    UniqueVariant converted;
    status = changeType(*answer.get(), VT_BSTR, converted);
    if (FAILED(status)) return status;
    result = bstrToWide(converted.get()->bstrVal);
    return S_OK;
}

HRESULT AutomationObject::writePropertyString(const wchar_t* member, const WideList& arguments) const
{
    // The texts are already UTF-16, so they go to invoke() without conversion.
    return invoke(member, propertyWriteFirst, arguments, nullptr);
}
