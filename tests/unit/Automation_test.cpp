// The late-bound call layer against an automation object of the tests' own:
// the dispatch kinds each call kind tries and in which order, how arguments
// travel, and the failure value each call kind leaves.

#include "ScriptedObject.h"

#include "Automation.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using unittest::RecordedCall;
using unittest::ScriptedObject;

// Short names for the four dispatch kinds, used by the fallback table and compared against
// kindsTried.
constexpr WORD method = DISPATCH_METHOD;
constexpr WORD get = DISPATCH_PROPERTYGET;
constexpr WORD put = DISPATCH_PROPERTYPUT;
constexpr WORD putRef = DISPATCH_PROPERTYPUTREF;

// Each value is one of the AutomationObject calls that the fixture's call helper can make.
enum class CallKind { methodForObject, propertyText, propertyNumber, methodForNumber, propertyWrite };

class AutomationTest : public ::testing::Test {
protected:
    // COM is initialised for each test, and the ASSERT stops the test if that fails.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override
    {
        // The scripted object is released before CoUninitialize, while COM is still up.
        target.reset();
        CoUninitialize();
    }

    AutomationObject reference() const
    {
        // Casting through IDispatch picks a single IUnknown for the object. The AddRef gives the
        // AutomationObject its own reference, which attach takes over.
        IUnknown* unknown = static_cast<IDispatch*>(target.get());
        unknown->AddRef();
        return AutomationObject(ComPtr<IUnknown>::attach(unknown));
    }

    // Makes one call of `kind` on "Member"; true when it reported success.
    bool call(CallKind kind, const TextList& arguments = {"a"})
    {
        const AutomationObject object = reference();
        switch (kind) {
        case CallKind::methodForObject: {
            AutomationObject result;
            return SUCCEEDED(object.callMethodForObject(L"Member", arguments, result));
        }
        case CallKind::propertyText: {
            Text result;
            return SUCCEEDED(object.readPropertyText(L"Member", arguments, result));
        }
        case CallKind::propertyNumber: {
            double result = 0;
            return SUCCEEDED(object.readPropertyNumber(L"Member", arguments, result));
        }
        case CallKind::methodForNumber: {
            double result = 0;
            return SUCCEEDED(object.callMethodForNumber(L"Member", arguments, result));
        }
        case CallKind::propertyWrite:
            return SUCCEEDED(object.writeProperty(L"Member", arguments));
        }
        // This is reached only for a value outside the enum.
        return false;
    }

    // Each test gets a fresh scripted object, so recorded calls and members never carry over from
    // one test to the next.
    ComPtr<ScriptedObject> target = ScriptedObject::make();
};

// A row of the fallback table holds the call kind, the single dispatch kind that "Member" answers,
// the kinds expected to be tried in order, and whether the call succeeds.
struct FallbackCase {
    CallKind kind;
    WORD memberBindsTo;
    std::vector<WORD> expectedTries;
    bool expectedSuccess;
};

const char* kindName(CallKind kind)
{
    switch (kind) {
    case CallKind::methodForObject:
        return "methodForObject";
    case CallKind::propertyText:
        return "propertyText";
    case CallKind::propertyNumber:
        return "propertyNumber";
    case CallKind::methodForNumber:
        return "methodForNumber";
    case CallKind::propertyWrite:
        return "propertyWrite";
    }
    return "?";
}

const char* dispatchName(WORD flags)
{
    switch (flags) {
    case method:
        return "method";
    case get:
        return "get";
    case put:
        return "put";
    case putRef:
        return "putRef";
    default:
        // Zero, the "none" row's value, and any combined flags print as "none".
        return "none";
    }
}

// The call kind, the one dispatch kind the member binds to, what is tried.
void PrintTo(const FallbackCase& c, std::ostream* out)
{
    *out << kindName(c.kind) << ", member binds to " << dispatchName(c.memberBindsTo) << ", tries";
    for (WORD tried : c.expectedTries) *out << ' ' << dispatchName(tried);
    *out << (c.expectedSuccess ? ", succeeds" : ", fails");
}

// The tests are parameterised over FallbackCase rows and run through the same fixture.
class AutomationFallbackTest : public AutomationTest, public ::testing::WithParamInterface<FallbackCase> {};

// A member that answers only the kinds it was given makes each call kind
// walk its order up to the first kind that binds, and no further.
TEST_P(AutomationFallbackTest, TriesDispatchKindsInOrderUntilOneBinds)
{
    const FallbackCase& testCase = GetParam();
    // A result the call kind can take, so binding decides the outcome.
    const bool wantsObject = testCase.kind == CallKind::methodForObject;
    // The member answers an object for methodForObject and the number 1 for every other kind, so
    // only binding decides the outcome.
    target->addMember(L"Member", testCase.memberBindsTo,
                      wantsObject ? unittest::answerObject(ScriptedObject::make()) : unittest::answerNumber(1));
    EXPECT_EQ(call(testCase.kind), testCase.expectedSuccess);
    // The comparison checks the order of the tries as well as which kinds were tried.
    EXPECT_EQ(target->kindsTried(L"Member"), testCase.expectedTries);
}

// No dispatch kind at all, so the member binds to nothing.
const WORD none = 0;

// The rows fix each order. methodForObject and methodForNumber try method, get, put, putRef;
// propertyText and propertyNumber try get and then method; propertyWrite tries put, putRef and
// then method. For example, propertyText on a put-only member stops after method and fails without
// trying put, while methodForNumber succeeds on a putRef binding that returns nothing.
INSTANTIATE_TEST_SUITE_P(
    CallKinds, AutomationFallbackTest,
    ::testing::Values(
        FallbackCase{CallKind::methodForObject, method, {method}, true},
        FallbackCase{CallKind::methodForObject, get, {method, get}, true},
        // A write gives no object back, so the call fails although it bound.
        FallbackCase{CallKind::methodForObject, put, {method, get, put}, false},
        FallbackCase{CallKind::methodForObject, putRef, {method, get, put, putRef}, false},
        FallbackCase{CallKind::methodForObject, none, {method, get, put, putRef}, false},
        FallbackCase{CallKind::propertyText, get, {get}, true},
        FallbackCase{CallKind::propertyText, method, {get, method}, true},
        FallbackCase{CallKind::propertyText, put, {get, method}, false},
        FallbackCase{CallKind::propertyNumber, get, {get}, true},
        FallbackCase{CallKind::propertyNumber, put, {get, method}, false},
        FallbackCase{CallKind::methodForNumber, putRef, {method, get, put, putRef}, true},
        FallbackCase{CallKind::methodForNumber, none, {method, get, put, putRef}, false},
        FallbackCase{CallKind::propertyWrite, put, {put}, true},
        FallbackCase{CallKind::propertyWrite, putRef, {put, putRef}, true},
        FallbackCase{CallKind::propertyWrite, method, {put, putRef, method}, true},
        FallbackCase{CallKind::propertyWrite, get, {put, putRef, method}, false}));

TEST_F(AutomationTest, PropertyWritePassesNameThenValueWithTheValueNamedAsPropertyPut)
{
    target->addMember(L"Item", put);
    // writeProperty takes the name first and the value second.
    ASSERT_EQ(reference().writeProperty(L"Item", {"NAME", "value"}), S_OK);
    ASSERT_EQ(target->calls().size(), 1u);
    const RecordedCall& write = target->calls()[0];
    EXPECT_EQ(write.arguments, (std::vector<std::wstring>{L"NAME", L"value"}));
    // Only the value is named, as DISPID_PROPERTYPUT.
    EXPECT_EQ(write.namedArguments, std::vector<DISPID>{DISPID_PROPERTYPUT});
    // The call is made with the user's default locale.
    EXPECT_EQ(write.locale, GetUserDefaultLCID());
}

TEST_F(AutomationTest, PropertyWriteFallingBackToMethodPassesPlainArguments)
{
    // The member answers only method, so put and putRef are tried first. back() picks the method
    // call that bound.
    target->addMember(L"Item", method);
    ASSERT_EQ(reference().writeProperty(L"Item", {"NAME", "value"}), S_OK);
    const RecordedCall& methodCall = target->calls().back();
    EXPECT_EQ(methodCall.kind, method);
    EXPECT_EQ(methodCall.arguments, (std::vector<std::wstring>{L"NAME", L"value"}));
    // A call made as a method carries no named arguments.
    EXPECT_TRUE(methodCall.namedArguments.empty());
}

TEST_F(AutomationTest, EmptyTextTravelsAsEmptyString)
{
    target->addMember(L"Item", put);
    // An empty text still travels as a string and is neither dropped nor sent as a missing
    // argument.
    ASSERT_EQ(reference().writeProperty(L"Item", {"NAME", ""}), S_OK);
    EXPECT_EQ(target->calls().back().arguments, (std::vector<std::wstring>{L"NAME", L""}));
}

// Texts are in the active ANSI code page (936 in the test prefix) both ways.
TEST_F(AutomationTest, TextsAreConvertedFromAndToTheAnsiCodePage)
{
    // The test fails fast when the process's code page differs, since the expected bytes below are
    // written in that code page.
    ASSERT_EQ(GetACP(), 936u);
    target->addMember(L"Item", get, unittest::answerText(L"\u4E2D\u6587\\bin"));
    Text value;
    // The byte argument reaches the object as wide text, and the wide answer comes back as bytes,
    // with its ASCII tail unchanged.
    ASSERT_EQ(reference().readPropertyText(L"Item", {"\xD6\xD0\xCE\xC4"}, value), S_OK);
    EXPECT_EQ(target->calls().back().arguments, std::vector<std::wstring>{L"\u4E2D\u6587"});
    EXPECT_EQ(value, "\xD6\xD0\xCE\xC4\\bin");
}

TEST_F(AutomationTest, NonStringPropertyIsReadInItsStringForm)
{
    // A number answer read as text gives its string form, "42".
    target->addMember(L"Item", get, unittest::answerNumber(42));
    Text value;
    ASSERT_EQ(reference().readPropertyText(L"Item", {}, value), S_OK);
    EXPECT_EQ(value, "42");
}

TEST_F(AutomationTest, NumbersAreReadFromNumbersAndNumericStrings)
{
    target->addMember(L"length", get, unittest::answerNumber(12.75));
    // Remove answers the text "-3.5", which callMethodForNumber must parse as a number.
    target->addMember(L"Remove", method, unittest::answerText(L"-3.5"));
    double length = 0;
    double removed = 0;
    EXPECT_EQ(reference().readPropertyNumber(L"length", {}, length), S_OK);
    EXPECT_EQ(reference().callMethodForNumber(L"Remove", {"X"}, removed), S_OK);
    EXPECT_DOUBLE_EQ(length, 12.75);
    EXPECT_DOUBLE_EQ(removed, -3.5);
}

TEST_F(AutomationTest, MethodThatReturnsNothingCountsAsZero)
{
    target->addMember(L"Remove", method);
    // Starting at 99 shows that an empty result overwrites the output with 0 instead of leaving it
    // as it was.
    double removed = 99;
    EXPECT_EQ(reference().callMethodForNumber(L"Remove", {"X"}, removed), S_OK);
    EXPECT_EQ(removed, 0.0);
}

TEST_F(AutomationTest, ObjectResultHoldsTheReturnedObjectAndReleasesIt)
{
    ComPtr<ScriptedObject> collection = ScriptedObject::make();
    collection->addMember(L"length", get, unittest::answerNumber(5));
    target->addMember(L"Environment", method, unittest::answerObject(collection));
    // The count taken before the call shows that the AutomationObject holds exactly one reference
    // while it lives.
    const ULONG referencesBefore = collection->references();
    {
        AutomationObject environment;
        ASSERT_EQ(reference().callMethodForObject(L"Environment", {"system"}, environment), S_OK);
        ASSERT_FALSE(environment.empty());
        double length = 0;
        EXPECT_EQ(environment.readPropertyNumber(L"length", {}, length), S_OK);
        EXPECT_EQ(length, 5.0);
        EXPECT_EQ(collection->references(), referencesBefore + 1);
    }
    // Leaving the scope releases that reference.
    EXPECT_EQ(collection->references(), referencesBefore);
    EXPECT_EQ(target->calls().back().arguments, std::vector<std::wstring>{L"system"});
}

// Each call kind leaves its failure value when the member fails.
TEST_F(AutomationTest, FailedCallsLeaveTheirFailureValues)
{
    // The member binds to every kind and fails with E_ACCESSDENIED, and that HRESULT comes back
    // unchanged from each call kind.
    target->addMember(L"Broken", method | get | put | putRef, unittest::answerFailure(E_ACCESSDENIED));
    const AutomationObject object = reference();
    // objectResult starts out non-empty, so the test can show that a failure empties it.
    AutomationObject objectResult = reference();
    Text text = "old";
    double number = 7;
    double methodNumber = 7;
    EXPECT_EQ(object.callMethodForObject(L"Broken", {}, objectResult), E_ACCESSDENIED);
    EXPECT_EQ(object.readPropertyText(L"Broken", {}, text), E_ACCESSDENIED);
    EXPECT_EQ(object.readPropertyNumber(L"Broken", {}, number), E_ACCESSDENIED);
    EXPECT_EQ(object.callMethodForNumber(L"Broken", {}, methodNumber), E_ACCESSDENIED);
    // writeProperty has no output, so only its HRESULT is checked.
    EXPECT_EQ(object.writeProperty(L"Broken", {"N", "v"}), E_ACCESSDENIED);
    EXPECT_TRUE(objectResult.empty());
    EXPECT_EQ(text, "");
    EXPECT_EQ(number, 0.0);
    EXPECT_EQ(methodNumber, 0.0);
}

TEST_F(AutomationTest, UnknownMemberFailsWithoutInvoking)
{
    Text text = "old";
    // The failure comes from name lookup, so no call is recorded because Invoke is never reached.
    EXPECT_EQ(reference().readPropertyText(L"Missing", {}, text), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(target->calls().empty());
}

TEST_F(AutomationTest, EmptyReferenceFailsEveryCall)
{
    // A default AutomationObject holds no object, and each call still resets its output to the
    // failure value.
    const AutomationObject empty;
    Text text = "old";
    double number = 1;
    AutomationObject object;
    EXPECT_TRUE(FAILED(empty.readPropertyText(L"Item", {"X"}, text)));
    EXPECT_TRUE(FAILED(empty.readPropertyNumber(L"length", {}, number)));
    EXPECT_TRUE(FAILED(empty.callMethodForObject(L"Environment", {"user"}, object)));
    EXPECT_TRUE(FAILED(empty.writeProperty(L"Item", {"X", "y"})));
    EXPECT_EQ(text, "");
    EXPECT_EQ(number, 0.0);
}

// An object that answers no IDispatch cannot be called by name.
TEST_F(AutomationTest, ObjectWithoutDispatchFailsTheCall)
{
    ComPtr<IStream> stream;
    // A memory stream is a real COM object that has no IDispatch.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    const AutomationObject object(stream.as<IUnknown>());
    Text text;
    // The missing interface shows up as E_NOINTERFACE from the call itself.
    EXPECT_EQ(object.readPropertyText(L"Item", {"X"}, text), E_NOINTERFACE);
}

TEST_F(AutomationTest, CreationOfAnUnknownProgIdFails)
{
    AutomationObject created;
    // An unregistered ProgID fails and leaves the result empty.
    EXPECT_TRUE(FAILED(AutomationObject::create(L"Zovrel.NoSuchObject", created)));
    EXPECT_TRUE(created.empty());
}

TEST_F(AutomationTest, CreationReachesAClassRegisteredInTheProcess)
{
    // ClassStandIn registers target under the ProgID for the life of standIn, and registered()
    // guards the rest of the test.
    const unittest::ClassStandIn standIn(L"WScript.Shell", target);
    ASSERT_TRUE(standIn.registered());
    AutomationObject created;
    ASSERT_EQ(AutomationObject::create(L"WScript.Shell", created), S_OK);
    // Identity is compared as IUnknown, through the same IDispatch cast that reference() uses.
    EXPECT_EQ(created.get(), static_cast<IUnknown*>(static_cast<IDispatch*>(target.get())));
}

}  // namespace
