"""The package's public names: what __all__ says, under the package's own
name, so that help() lists them and pickles made by earlier versions load."""

import pickle
import pydoc
import types

import pytest

import tickdate
import tickdate.pandas

# Made by the package when it was one module, tickdate/__init__.py: a zone,
# a reading, a lookup and a check's report, pickled with protocol 2.
EARLIER_PICKLE = (
    b"\x80\x02]q\x00(ctickdate\nZone\nq\x01ctickdate\nRule\nq\x02)\x81q\x03}q\x04(X\x0c\x00\x00\x00minutes_westq"
    b"\x05J\xc4\xff\xff\xffX\x08\x00\x00\x00std_nameq\x06X\x03\x00\x00\x00CETq\x07X\x08\x00\x00\x00dst_nameq\x08"
    b"X\x03\x00\x00\x00CESq\tX\x0b\x00\x00\x00start_monthq\nK\x03X\t\x00\x00\x00end_monthq\x0bK\nX\n\x00\x00\x00"
    b"start_weekq\x0cJ\xff\xff\xff\xffX\x08\x00\x00\x00end_weekq\rJ\xff\xff\xff\xffX\t\x00\x00\x00start_dayq\x0eK"
    b"\x00X\x07\x00\x00\x00end_dayq\x0fK\x00X\n\x00\x00\x00start_timeq\x10M \x1cX\x08\x00\x00\x00end_timeq\x11M0*"
    b"X\x05\x00\x00\x00shiftq\x12M\x10\x0eub\x85q\x13Rq\x14ctickdate\nLocalTime\nq\x15(K(K.K\x15K\x08K\x08KeK\x06K"
    b"\xfaK\x02tq\x16\x81q\x17ctickdate\nLookup\nq\x18(c__builtin__\ngetattr\nq\x19ctickdate\nLocalKind\nq\x1aX\x08"
    b"\x00\x00\x00REPEATEDq\x1b\x86q\x1cRq\x1dJ\xd8[\x9b?J\xd8[\x9b?J\xe8i\x9b?J\xe0b\x9b?tq\x1e\x81q\x1fctickdate\n"
    b"TzReport\nq )\x81q!}q\"(X\x04\x00\x00\x00ruleq#h\x02)\x81q$}q%(h\x05K\x00h\x06X\x03\x00\x00\x00ESTq&h\x08X"
    b"\x00\x00\x00\x00q'h\nK\x04h\x0bK\nh\x0cK\x01h\rJ\xff\xff\xff\xffh\x0eK\x00h\x0fK\x00h\x10M\x10\x0eh\x11M \x1c"
    b"h\x12M\x10\x0eubX\x07\x00\x00\x00ignoredq(NX\x08\x00\x00\x00findingsq)ctickdate\nTzFinding\nq*(X\x0e\x00\x00"
    b"\x00wrapped_numberq+X\n\x00\x00\x004294967296q,K\x00K\x00tq-\x81q.\x85q/X\x07\x00\x00\x00foreignq0\x89X\n"
    b"\x00\x00\x00suggestionq1NX\x0c\x00\x00\x00common_yearsq2Nube."
)


def public_names(module):
    """The names a module shows without an underscore, its own submodules
    (tickdate.pandas) aside."""
    return {
        name
        for name, value in vars(module).items()
        if not name.startswith("_")
        and not (isinstance(value, types.ModuleType) and value.__name__.startswith(module.__name__ + "."))
    }


@pytest.mark.parametrize("module", [tickdate, tickdate.pandas], ids=lambda module: module.__name__)
def test_the_public_names_are_those_of_all(module):
    assert len(set(module.__all__)) == len(module.__all__)
    assert public_names(module) == set(module.__all__)


def test_each_public_class_and_function_is_found_under_the_package_name():
    for name in tickdate.__all__:
        value = getattr(tickdate, name)
        if isinstance(value, (type, types.FunctionType)):
            assert (value.__module__, value.__qualname__) == ("tickdate", name)
    listed = pydoc.render_doc(tickdate, renderer=pydoc.plaintext)
    for name in tickdate.__all__:
        assert f"\n    {name}" in listed or f"class {name}(" in listed, name


def test_a_pickle_made_by_the_package_as_one_module_loads():
    zone, reading, lookup, report = pickle.loads(EARLIER_PICKLE)
    assert zone == tickdate.Zone("CET-1CES,3,-1,0,7200,10,-1,0,10800,3600")
    assert reading == tickdate.Zone().local_time(1000000000)
    assert lookup == tickdate.Zone().look_up(tickdate.LocalTime(0, 30, 1, 26, 9, 103))
    assert report == tickdate.Zone.check("EST4294967296")
    assert pickle.loads(pickle.dumps([zone, reading, lookup, report])) == [zone, reading, lookup, report]
