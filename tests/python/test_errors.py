"""Failures reach Python as the exception of their kind, all under korvane.Error, naming the keyword."""

import sqlite3

import pytest

import korvane

PUMP = "OH1-65-200-2900"


@pytest.mark.parametrize(
    "call,error,builtin,parameter",
    [
        (lambda c: c.select(-1, 50), korvane.RequestError, ValueError, "flow"),
        (lambda c: c.select(100, 0), korvane.RequestError, ValueError, "head"),
        (lambda c: c.select(100, 50, flow_unit="parsec"), korvane.RequestError, ValueError, "flow_unit"),
        (lambda c: c.select(100, 50, units={"speed": "rpm"}), korvane.RequestError, ValueError, "units"),
        (lambda c: c.select(100, 50, limit=0), korvane.RequestError, ValueError, "limit"),
        (lambda c: c.select(100, 50, types=["XX9"]), korvane.RequestError, ValueError, "types"),
        (lambda c: c.select(100, 50, rank="cheapest"), korvane.RequestError, ValueError, "rank"),
        (lambda c: c.select(100, 50, near=2, static_head=10), korvane.RequestError, ValueError, "rank"),
        (lambda c: c.select("100", 50), korvane.RequestError, ValueError, "flow"),
        (lambda c: c.select(100, 50, limit=2.5), korvane.RequestError, ValueError, "limit"),
        (lambda c: c.select(100, 50, limit=2**40), korvane.RequestError, ValueError, "limit"),
        (lambda c: c.select(100, 50, profile=["1-2000"]), korvane.RequestError, ValueError, "profile"),
        (lambda c: c.rate(PUMP, 100, 50, parallel=0, static_head=10), korvane.RequestError, ValueError, "parallel"),
        (lambda c: c.compare([PUMP], 100, 50), korvane.RequestError, ValueError, "names"),
        (lambda c: c.sheet(PUMP, 100, 50, width=100), korvane.RequestError, ValueError, "width"),
        (lambda c: c.sheet(PUMP, 100, 50, format="gif"), korvane.RequestError, ValueError, "format"),
        (lambda c: c.sheet(PUMP, 100, 50, test_grade="9Z"), korvane.RequestError, ValueError, "test_grade"),
        (lambda c: c.sheet(PUMP, 100, 50, path="/nonexistent/folder/sheet.png"), korvane.FileError, OSError, None),
        (lambda c: c.rate("OH1-NOPE", 100, 50), korvane.NotFoundError, LookupError, None),
        (lambda c: c.motor("OH1-NOPE", 100, 50, area="Safe Area"), korvane.NotFoundError, LookupError, None),
        (lambda c: c.select(100, 50, prices="/nonexistent/prices.tsv"), korvane.Error, Exception, None),
        (lambda c: korvane.convert(1, "ft", "USgpm"), korvane.RequestError, ValueError, "to_unit"),
        (lambda c: korvane.convert(1, "furlong", "m"), korvane.RequestError, ValueError, "from_unit"),
        (lambda c: korvane.viscosity_factors(qbep=100, hbep=50, flow=80, speed=2900, viscosity=100, beff=1.5),
         korvane.RequestError, ValueError, "beff"),
    ],
)
def test_errors_map_to_their_exception(cat, call, error, builtin, parameter):
    with pytest.raises(error) as caught:
        call(cat)
    e = caught.value
    assert isinstance(e, korvane.Error) and isinstance(e, builtin)
    assert e.parameter == parameter
    assert str(e) and "\n" not in str(e)
    if parameter:
        assert str(e).startswith(parameter + ":")


def test_a_missing_catalogue_is_a_file_error(tmp_path):
    missing = tmp_path / "missing.db"
    with pytest.raises(korvane.FileError) as caught:
        korvane.Catalogue(missing)
    assert isinstance(caught.value, OSError) and caught.value.file == str(missing)
    assert not missing.exists()  # read-only opening never makes a file


@pytest.mark.parametrize("content", [b"not a database at all, just text\n" * 40, None])
def test_a_file_that_is_no_catalogue_is_refused(tmp_path, content):
    path = tmp_path / "other.db"
    if content is None:
        sqlite3.connect(path).execute("CREATE TABLE Other (x)").connection.close()
    else:
        path.write_bytes(content)
    with pytest.raises(korvane.Error) as caught:
        korvane.Catalogue(path)
    assert type(caught.value) in (korvane.Error, korvane.DatabaseError)
    assert str(path) in str(caught.value)


def test_the_engine_s_not_found_keeps_no_parameter_and_a_bad_type_is_a_request_error(cat):
    with pytest.raises(korvane.RequestError, match="speeds"):
        cat.select(100, 50, speeds=["fast"])
    with pytest.raises(TypeError):
        cat.select(100, 50, bogus=1)  # an unknown keyword is Python's own error


def test_errors_keep_their_details_through_pickle(cat):
    import pickle

    with pytest.raises(korvane.RequestError) as caught:
        cat.select(100, 50, flow_unit="parsec")
    back = pickle.loads(pickle.dumps(caught.value))
    assert type(back) is korvane.RequestError
    assert (str(back), back.parameter, back.kind) == (str(caught.value), "flow_unit", "input")


def test_a_bad_price_list_names_its_line(cat, tmp_path):
    prices = tmp_path / "prices.tsv"
    prices.write_text("currency\tEUR\npump\tOH1-65-200-2900\t12x\n")
    with pytest.raises(korvane.Error, match=r"prices.tsv line 2.*'12x' is not a price"):
        cat.select(100, 50, rank="cost", prices=prices, hours=4000, tariff=0.2)


@pytest.mark.parametrize(
    "document,error",
    [
        ({"kind": "import", "message": "m", "file": "motors.txt", "line": 12, "field": 4}, korvane.ImportFileError),
        ({"kind": "internal", "message": "internal error: m"}, korvane.InternalError),
        ({"kind": "database", "message": "m", "file": "c.db"}, korvane.DatabaseError),
        ({"kind": "input", "message": "flow-unit: m", "parameter": "flow-unit"}, korvane.RequestError),
        ({"kind": "busy", "message": "m"}, korvane.InternalError),
    ],
)
def test_every_kind_of_error_document_has_its_exception(document, error):
    from korvane._errors import from_document

    e = from_document(document)
    assert type(e) is error and str(e) == document["message"]
    for key in ("file", "line", "field"):
        assert getattr(e, key) == document.get(key)
    assert e.parameter == (document["parameter"].replace("-", "_") if "parameter" in document else None)
