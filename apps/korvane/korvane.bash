# bash completion for korvane. Commands and options come from the tool's own help texts, and the values
# of options (units, pump types, speeds, pump names of the catalogue in use) from the tool itself, so the
# completion always matches the installed tool and its catalogue.

# Prints the help of "korvane WORDS...".
_korvane_help() {
    "$@" --help 2>/dev/null
}

# Options of a help text, one a line; with "values", only those that take a value.
_korvane_options() {
    if [[ ${2-} == values ]]; then
        sed -n 's/^  \(-[^ ,]*,\)\{0,1\}\(--[^ ,]*\) [A-Z].*/\2/p' <<<"$1" | sort -u
    else
        sed -n 's/^  \(-[^ ,]*,\)\{0,1\}\(--[^ ,]*\).*/\2/p' <<<"$1" | sort -u
    fi
}

# Commands listed by a help text, one a line.
_korvane_commands() {
    sed -n '/^Subcommands:$/,/^$/s/^  \([^ ]\{1,\}\).*/\1/p' <<<"$1"
}

# Positional arguments of a help text, in order, one a line.
_korvane_positionals() {
    sed -n '/^Positionals:$/,/^$/s/^  \([A-Z][A-Z_]*\).*/\1/p' <<<"$1"
}

# Offers the values the tool lists for "korvane [GLOBALS] COMMAND... WHAT" (an option or a positional
# argument); returns 1 when it lists none, so that file names are offered instead.
_korvane_values() {
    local -a values=()
    mapfile -t values < <("${cmd[0]}" "${globals[@]}" __values "${cmd[@]:1}" "$1" 2>/dev/null)
    ((${#values[@]})) || return 1
    # Unit names such as m3/h are no paths: shown whole, not cut at the slash.
    compopt +o filenames 2>/dev/null || true
    local v
    COMPREPLY=()
    for v in "${values[@]}"; do
        [[ $v == "$cur"* ]] && COMPREPLY+=("$v")
    done
    return 0
}

_korvane() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local -a cmd=("${COMP_WORDS[0]}") globals=()
    local help i word skip=0 option="" positional=0
    help=$(_korvane_help "${cmd[@]}")
    local top_values
    top_values=$(_korvane_options "$help" values)
    # Walk the words typed so far: option values are skipped, command words descend, other words are
    # positional arguments. The catalogue named is kept, so that values come from it.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((skip)); then
            skip=0
            [[ $option == --catalogue ]] && globals=(--catalogue "$word")
        elif [[ $word == -* ]]; then
            [[ $word == --catalogue=* ]] && globals=("$word")
            if [[ $word != *=* ]] && { _korvane_options "$help" values; echo "$top_values"; } | grep -qxF -- "$word"; then
                skip=1 option=$word
            fi
        elif grep -qxF -- "$word" <<<"$(_korvane_commands "$help")"; then
            cmd+=("$word")
            help=$(_korvane_help "${cmd[@]}")
            positional=0
        else
            ((positional++))
        fi
    done

    if ((skip)); then
        # The value of an option: what the tool lists for it, else a file name.
        _korvane_values "$option" || mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    elif [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_korvane_options "$help")" -- "$cur")
    else
        local commands
        commands=$(_korvane_commands "$help")
        if [[ -n $commands ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        else
            local -a names
            mapfile -t names < <(_korvane_positionals "$help")
            if ((positional >= ${#names[@]})) || ! _korvane_values "${names[positional]}"; then
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            fi
        fi
    fi
}

complete -o filenames -F _korvane korvane
