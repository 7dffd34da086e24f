"""Threads select at once and each gets the answer it would get alone, also from two catalogues."""

from concurrent.futures import ThreadPoolExecutor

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
