"""Threads select and draw at once and each gets the answer it would get alone, also from two catalogues."""

import shutil
import sqlite3
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

import korvane

DUTIES = [(q, h) for q in (20, 60, 100, 150, 250) for h in (10, 30, 50, 80)]


def test_threaded_selections_equal_the_serial_ones(cat):
    serial = [cat.select(q, h, limit=5).to_dict() for q, h in DUTIES]
    with ThreadPoolExecutor(max_workers=8) as pool:
        threaded = list(pool.map(lambda d: cat.select(*d, limit=5).to_dict(), DUTIES * 3))
    assert threaded == serial * 3
    assert any(doc["candidates"] for doc in serial)


def test_two_catalogues_in_threads_stay_apart(cat, catalogue_path, empty_catalogue):
    # The one opened for writing reads the process-wide catalogue, between the handles' reads.
    sources = [cat, korvane.Catalogue(empty_catalogue), korvane.Catalogue(catalogue_path, read_only=False)]
    alone = cat.select(100, 50).to_dict()
    assert alone["candidates"]

    def run(i):
        return sources[i % 3].select(100, 50).to_dict()["candidates"]

    with ThreadPoolExecutor(max_workers=6) as pool:
        answers = list(pool.map(run, range(48)))
    for i, candidates in enumerate(answers):
        assert candidates == ([] if i % 3 == 1 else alone["candidates"])


def _copy(catalogue_path, tmp_path):
    path = tmp_path / "catalogue.db"
    shutil.copyfile(catalogue_path, path)
    return path


def _lock(path):
    lock = sqlite3.connect(path, isolation_level=None)
    lock.execute("BEGIN EXCLUSIVE")
    return lock


def test_the_engine_waits_for_the_file_without_the_interpreter_lock(catalogue_path, tmp_path):
    path = _copy(catalogue_path, tmp_path)
    mine = korvane.Catalogue(path)
    lock = _lock(path)
    with ThreadPoolExecutor(max_workers=1) as pool:
        waiting = pool.submit(mine.select, 100, 50)
        # While the engine waits for the locked file, this thread runs and lets it go. Were the interpreter
        # lock held, it could not run before the engine gave up waiting and failed.
        time.sleep(0.3)
        lock.execute("COMMIT")
        assert waiting.result(timeout=60).candidates
    lock.close()


def _inside(catalogue, calls):
    """Waits, a bounded while, until `calls` calls are inside the engine on the catalogue at once."""
    deadline = time.monotonic() + 2
    while catalogue._engine.reading < calls and time.monotonic() < deadline:
        time.sleep(0.005)
    return catalogue._engine.reading


def test_calls_on_one_catalogue_and_on_two_run_at_once(cat, catalogue_path, tmp_path):
    path = _copy(catalogue_path, tmp_path)
    held = korvane.Catalogue(path)
    alone = [held.select(q, h, limit=3).to_dict() for q, h in DUTIES[:4]]
    other = cat.select(100, 50, limit=3).to_dict()
    lock = _lock(path)
    try:
        with ThreadPoolExecutor(max_workers=5) as pool:
            # Each waits inside the engine for the locked file; were the calls taken in turn, one alone would be.
            waiting = [pool.submit(lambda d: held.select(*d, limit=3).to_dict(), d) for d in DUTIES[:4]]
            assert _inside(held, 4) == 4
            # Meanwhile another catalogue answers from another thread.
            assert pool.submit(lambda: cat.select(100, 50, limit=3).to_dict()).result(timeout=60) == other
            assert held._engine.reading == 4
            lock.execute("COMMIT")
            assert [w.result(timeout=60) for w in waiting] == alone
    finally:
        lock.close()
    # The handles opened for them are kept and read again.
    assert [held.select(q, h, limit=3).to_dict() for q, h in DUTIES[:4]] == alone


def test_a_catalogue_copies_and_pickles_as_its_file(cat, catalogue_path):
    import copy
    import pickle

    for clone in (copy.copy(cat), pickle.loads(pickle.dumps(cat))):
        assert clone.path == catalogue_path and clone.read_only
        assert clone.select(100, 50, limit=2).to_dict() == cat.select(100, 50, limit=2).to_dict()


def test_a_catalogue_locked_past_the_wait_is_a_database_error(catalogue_path, tmp_path):
    path = _copy(catalogue_path, tmp_path)
    lock = _lock(path)
    try:
        with pytest.raises(korvane.DatabaseError) as caught:
            korvane.Catalogue(path)
        assert caught.value.kind == "database" and caught.value.file == str(path)
    finally:
        lock.close()


def test_pictures_drawn_in_threads_equal_the_serial_ones(cat):
    drawings = [
        lambda: cat.sheet("OH1-65-200-2900", 100, 50, format="png"),
        lambda: cat.sheet("OH1-65-200-2900", 80, 40, format="svg", static_head=20, parallel=2),
        lambda: cat.sheet("SEW-65-200-2900", 60, 35, format="svg", viscosity=120),
        lambda: cat.coverage("OH1", [1450, 2900], format="svg"),
        lambda: cat.coverage("OH1", [2900], format="png", literal=True),
    ]
    serial = [draw() for draw in drawings]
    with ThreadPoolExecutor(max_workers=5) as pool:
        threaded = list(pool.map(lambda draw: draw(), drawings * 3))
    assert threaded == serial * 3
