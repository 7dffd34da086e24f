"""What the Python tests share: the demo catalogue, the command-line tool, a scratch folder per test."""

import json
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def catalogue_path():
    return os.environ["KORVANE_DEMO_CATALOGUE"]


@pytest.fixture(scope="session")
def cat(catalogue_path):
    import korvane

    return korvane.Catalogue(catalogue_path)


@pytest.fixture(scope="session")
def cli(catalogue_path):
    """Runs the tool on the demo catalogue; the parsed --json document."""

    def run(*args):
        done = subprocess.run(
            [os.environ["KORVANE_CLI"], "--catalogue", catalogue_path, *args, "--json"],
            capture_output=True,
            text=True,
            env=dict(os.environ, LC_ALL="C"),
            timeout=120,
        )
        assert done.returncode == 0, done.stderr
        return json.loads(done.stdout)

    return run


@pytest.fixture
def empty_catalogue(tmp_path):
    """A new catalogue file with no pumps."""
    path = tmp_path / "empty.db"
    subprocess.run([os.environ["KORVANE_CLI"], "catalogue", "create", str(path)], check=True, capture_output=True)
    return path
