"""Threads select at once and each gets the answer it would get alone, also from two catalogues."""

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


def test_two_catalogues_in_threads_stay_apart(cat, empty_catalogue):
    empty = korvane.Catalogue(empty_catalogue)
    alone = cat.select(100, 50).to_dict()
    assert alone["candidates"]

    def run(i):
        source = cat if i % 2 == 0 else empty
        return source.select(100, 50).to_dict()["candidates"]

    with ThreadPoolExecutor(max_workers=6) as pool:
        answers = list(pool.map(run, range(48)))
    for i, candidates in enumerate(answers):
        assert candidates == (alone["candidates"] if i % 2 == 0 else [])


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


def test_a_catalogue_locked_past_the_wait_is_a_database_error(catalogue_path, tmp_path):
    path = _copy(catalogue_path, tmp_path)
    lock = _lock(path)
    try:
        with pytest.raises(korvane.DatabaseError) as caught:
            korvane.Catalogue(path)
        assert caught.value.kind == "database" and caught.value.file == str(path)
    finally:
        lock.close()
