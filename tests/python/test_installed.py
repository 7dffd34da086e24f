"""`cmake --install` puts a package that imports from the prefix alone, with the library's version."""

import os
import subprocess
import sys

import pytest


@pytest.mark.skipif(not os.environ.get("KORVANE_PYTHON_INSTALL_DIR"), reason="the build installs nothing")
def test_the_installed_package_imports_from_the_prefix(tmp_path, catalogue_path):
    prefix = tmp_path / "prefix"
    # By component, so that the build's own install_manifest.txt, which another test's installation writes,
    # stays out of it; the libraries come along for a shared build's module.
    for component in ("Unspecified", "python"):
        subprocess.run(
            ["cmake", "--install", os.environ["KORVANE_BUILD_DIR"], "--prefix", str(prefix), "--component", component],
            check=True, capture_output=True, timeout=240,
        )
    folder = prefix / os.environ["KORVANE_PYTHON_INSTALL_DIR"]
    assert (folder / "korvane" / "__init__.pyi").is_file() and (folder / "korvane" / "py.typed").is_file()
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_LIBRARY_PATH")}
    env["PYTHONPATH"] = str(folder)
    done = subprocess.run(
        [sys.executable, "-c",
         "import korvane, sys; print(korvane.__file__); print(korvane.__version__);"
         "print(korvane.Catalogue(sys.argv[1]).select(100, 50, limit=1).candidates[0].name)", catalogue_path],
        capture_output=True, text=True, env=env, timeout=60,
    )
    assert done.returncode == 0, done.stderr
    where, version, best = done.stdout.split()
    assert where.startswith(str(folder))
    assert version == __import__("korvane").__version__
    assert best
